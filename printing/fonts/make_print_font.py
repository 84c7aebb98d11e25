#!/usr/bin/env python3
"""Makes the font that printed pages (papers, word lists) use: a copy of one face of a CJK font
collection whose glyphs each map back to the character printed.

A PDF writer that maps glyphs back to characters for copying and searching takes the lowest code
point of a glyph's characters, and only glyphs of the character map count. So the copy
- leaves out the radical blocks U+2E80-U+2FDF, whose radicals share the glyphs of common
  ideographs (一 用 页 面 came out as radicals), and EM SPACE, which shares the glyph of the
  ideographic space;
- maps TAB to the EN SPACE glyph, because a font without TAB draws it with the space's glyph,
  which then maps back to TAB;
- uses the Simplified Chinese forms for every script, as Chinese papers want: the default forms
  of Latin text swap the digits for glyphs that are in no character map, and digits vanished
  from the text;
- draws no ligatures, whose glyphs map back to the ligature characters ("ﬁ" for "fi"), so that
  copied words can be searched;
- maps the characters whose Simplified Chinese form is a glyph outside the character map (the
  straight quotes ' and ", ‚ „ ‼ and a few more) to that form directly, because such a glyph maps
  back to nothing and "I'm" was copied as "I m".

The copy keeps the characters of Chinese and English papers (Latin with the phonetic letters,
Greek and Cyrillic, punctuation and symbols, the CJK punctuation, kana, the unified ideographs and
the full-width forms) and the kerning, and leaves out the rest (Hangul, the rarer ideographs),
which print with the system's font: at about a third of the size it is compiled into the
programs, so that printing never depends on where a font file lies.

usage: make_print_font.py SOURCE.ttc FACE_FAMILY OUT.otf NEW_FAMILY
"""
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

LEFT_OUT = list(range(0x2E80, 0x2FE0)) + [0x2003]
TAB, EN_SPACE = 0x09, 0x2002


def pick_face(source, family):
    if not source.lower().endswith((".ttc", ".otc")):
        return TTFont(source, lazy=True)
    collection = TTCollection(source, lazy=True)
    for face in collection.fonts:
        names = {record.toUnicode() for record in face["name"].names if record.nameID in (1, 16)}
        if family in names:
            return face
    raise SystemExit("no face named %r in %s" % (family, source))


def local_forms(gsub):
    """The single substitutions of the 'locl' lookups of every script's default language system,
    leaving out a glyph that two lookups send to different forms."""
    table = gsub.table
    lookups = set()
    for record in table.ScriptList.ScriptRecord:
        system = record.Script.DefaultLangSys
        if system is None:
            continue
        for index in system.FeatureIndex:
            feature = table.FeatureList.FeatureRecord[index]
            if feature.FeatureTag == "locl":
                lookups.update(feature.Feature.LookupListIndex)
    forms, clashes = {}, set()
    for index in sorted(lookups):
        lookup = table.LookupList.Lookup[index]
        for subtable in lookup.SubTable:
            if lookup.LookupType == 7:
                subtable = subtable.ExtSubTable
            for glyph, form in (getattr(subtable, "mapping", None) or {}).items():
                if forms.setdefault(glyph, form) != form:
                    clashes.add(glyph)
    return {glyph: form for glyph, form in forms.items() if glyph not in clashes}


def map_local_forms(font):
    forms = local_forms(font["GSUB"])
    mapped = set()
    for table in font["cmap"].tables:
        if table.format in (4, 12):
            mapped.update(table.cmap.values())
    for table in font["cmap"].tables:
        if table.format not in (4, 12):
            continue
        for code, glyph in list(table.cmap.items()):
            form = forms.get(glyph)
            if form is not None and form not in mapped:
                table.cmap[code] = form


KEPT_RANGES = [
    (0x0000, 0x052F),  # Latin, IPA, Greek, Cyrillic
    (0x1D00, 0x1DBF),  # phonetic extensions
    (0x1E00, 0x1FFF),  # Latin and Greek extended
    (0x2000, 0x2BFF),  # punctuation, letterlike forms, arrows, maths, shapes, symbols
    (0x3000, 0x33FF),  # CJK punctuation, kana, bopomofo, enclosed and squared forms
    (0x4E00, 0x9FFF),  # CJK unified ideographs
    (0xF900, 0xFAFF),  # CJK compatibility ideographs
    (0xFE10, 0xFE6F),  # vertical, compatibility and small forms (the blank marker)
    (0xFF00, 0xFFEF),  # full-width and half-width forms
]


def keep_paper_characters(font):
    codes = [code for code in font.getBestCmap()
             if any(first <= code <= last for first, last in KEPT_RANGES)]
    options = subset.Options()
    options.layout_features = ["kern"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.hinting = False
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=codes)
    subsetter.subset(font)


def main(argv):
    if len(argv) != 5:
        raise SystemExit(__doc__)
    source, family, out, new_family = argv[1:]
    font = pick_face(source, family)
    for table in font["cmap"].tables:
        if table.format not in (4, 12):
            continue
        for code in LEFT_OUT:
            table.cmap.pop(code, None)
        if EN_SPACE in table.cmap:
            table.cmap[TAB] = table.cmap[EN_SPACE]
    if "GSUB" in font:
        for record in font["GSUB"].table.ScriptList.ScriptRecord:
            chinese = [lang.LangSys for lang in record.Script.LangSysRecord
                       if lang.LangSysTag.strip() == "ZHS"]
            if chinese:
                record.Script.DefaultLangSys = chinese[0]
        features = font["GSUB"].table.FeatureList.FeatureRecord
        for record in font["GSUB"].table.ScriptList.ScriptRecord:
            systems = [record.Script.DefaultLangSys]
            systems += [lang.LangSys for lang in record.Script.LangSysRecord]
            for system in systems:
                if system is None:
                    continue
                system.FeatureIndex = [index for index in system.FeatureIndex
                                       if features[index].FeatureTag != "liga"]
                system.FeatureCount = len(system.FeatureIndex)
    if "GSUB" in font:
        map_local_forms(font)
    # A family of its own, so the copy never stands in for the system's font elsewhere.
    for record in font["name"].names:
        if record.nameID in (1, 16):
            record.string = new_family
        elif record.nameID in (4,):
            record.string = new_family + " Regular"
        elif record.nameID == 6:
            record.string = new_family.replace(" ", "") + "-Regular"
    keep_paper_characters(font)
    font.save(out)


if __name__ == "__main__":
    main(sys.argv)
