/*
 * Parses the line-based source files of an edition into the Source structs, collecting every error
 * instead of stopping at the first. readEntries turns a text into numbered key/value entries with
 * continuation lines joined. Each Parse function then walks those entries in order, keeping
 * pointers to the current unit, word, page, paper or item, so later keys attach to the most recent
 * parent. Pipe-separated values are split by fields, which pads to a minimum count so missing
 * fields read as empty. Each parser judges success by comparing the error count before and after,
 * so errors already in the list do not make it fail.
 */
#include "tools/kit/DemoSource.h"

#include <QRegularExpression>

QString SourceError::toString() const {
    return QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(message);
}

// Returns the first attribute of that name in written order, or an empty string if there is none.
// Later duplicates are kept but never returned here.
QString SourcePaperItem::value(const QString &name) const {
    for (const auto &attribute : attributes) {
        if (attribute.first == name)
            return attribute.second;
    }
    return {};
}

namespace {

// line is the 1-based line of the key itself; continuation lines do not change it.
struct Entry {
    int line = 0;
    QString key;
    QString value;
};

// Splits a source into "key: value" entries. A line "> text" continues the previous value on a
// new line; a line of only a key ("column") has an empty value.
QList<Entry> readEntries(const QString &fileName, const QString &text, QList<SourceError> &errors) {
    // A key is a lowercase letter followed by lowercase letters, digits, "_" or "-", then a colon
    // or the end of the line. "Title: x" is rejected; "item12: x" and a bare "column" pass.
    static const QRegularExpression keyPattern(QStringLiteral("^([a-z][a-z0-9_-]*)\\s*(:|$)"));
    QList<Entry> entries;
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        // Drops the carriage return of Windows line endings before trimming.
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString trimmed = line.trimmed();
        // Lines are trimmed first, so indentation is ignored and an indented "#" line is a comment
        // too.
        if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
            continue;
        // A continuation joins the previous entry whatever its key.
        if (trimmed.startsWith(u'>')) {
            if (entries.isEmpty()) {
                errors.append({fileName, int(i + 1),
                               QStringLiteral("continuation line without a value before it")});
                continue;
            }
            QString rest = trimmed.mid(1);
            // Only one space after ">" is dropped, so ">   x" keeps two leading blanks as
            // indentation.
            if (rest.startsWith(u' '))
                rest.remove(0, 1);
            // "key:" alone followed by "> " lines starts the value on its first line.
            QString &value = entries.last().value;
            // "text:" followed by "> one" and "> two" gives "one\ntwo", and "text: a" followed by
            // "> b" gives "a\nb". A bare ">" while the value is still empty adds nothing.
            value += value.isEmpty() ? rest : u'\n' + rest;
            continue;
        }
        const QRegularExpressionMatch match = keyPattern.match(trimmed);
        if (!match.hasMatch()) {
            errors.append({fileName, int(i + 1),
                           QStringLiteral("expected \"key: value\", found \"%1\"").arg(trimmed)});
            continue;
        }
        // The value is whatever follows the colon, trimmed. For a key-only line the match ends at
        // the line end, so the value is empty.
        entries.append({int(i + 1), match.captured(1), trimmed.mid(match.capturedEnd()).trimmed()});
    }
    return entries;
}

// The fields of "a | b | c", trimmed; always at least `count` fields (missing ones empty).
QStringList fields(const QString &value, int count = 0) {
    // An empty value still yields one empty field. Fields beyond `count` are kept, so callers can
    // detect too many.
    QStringList parts = value.split(u'|');
    for (QString &part : parts)
        part = part.trimmed();
    while (parts.size() < count)
        parts.append(QString());
    return parts;
}

bool parseInt(const QString &text, int &number) {
    bool ok = false;
    // Leading and trailing blanks are allowed. On empty or non-numeric text toInt fails and sets
    // the number to 0.
    number = text.trimmed().toInt(&ok);
    return ok;
}

} // namespace

// "★ | #ffcc00 | Star" fills all three fields, and "★" alone leaves colour and caption empty. Any
// fourth field is ignored.
PictureSpec ParsePictureSpec(const QString &value) {
    const QStringList parts = fields(value, 3);
    return {parts[0], parts[1], parts[2]};
}

bool ParseVolumeSource(const QString &fileName, const QString &text, SourceVolume &volume,
                       QList<SourceError> &errors) {
    // The count taken before parsing makes the result reflect only this file's errors.
    const qsizetype errorsBefore = errors.size();
    auto error = [&](const Entry &entry, const QString &message) {
        errors.append({fileName, entry.line, message});
    };
    const QList<Entry> entries = readEntries(fileName, text, errors);
    // These cursors always point at the last element of their lists. Each is set again right after
    // an append to its own list.
    SourceUnit *unit = nullptr;
    SourceWord *word = nullptr;
    SourcePage *page = nullptr;
    for (const Entry &entry : entries) {
        const QString &key = entry.key;
        if (key == u"volume") {
            // A non-numeric value leaves the number at 0, so the check at the end also reports the
            // key as missing.
            if (!parseInt(entry.value, volume.number) || volume.number < 1 || volume.number > 5)
                error(entry, QStringLiteral("the volume number must be 1 to 5"));
        } else if (key == u"caption") {
            volume.caption = entry.value;
        } else if (key == u"unit") {
            // Once a page has begun, units are refused. Because a page clears the unit cursor,
            // later points and word lines report being outside a unit.
            if (page) {
                error(entry, QStringLiteral("units come before the lesson pages"));
                continue;
            }
            volume.units.append(SourceUnit{entry.value, {}, false, {}});
            unit = &volume.units.last();
            // A new unit clears the word cursor, so pic and ex lines cannot attach to a word of
            // the previous unit.
            word = nullptr;
        } else if (key == u"points" || key == u"points-rtf") {
            if (!unit) {
                error(entry, QStringLiteral("key points outside a unit"));
                continue;
            }
            unit->keyPoints = entry.value;
            // A second points line replaces both the text and the RTF flag of the first.
            unit->keyPointsAsRtf = key == u"points-rtf";
        } else if (key == u"word") {
            if (!unit) {
                error(entry, QStringLiteral("a word outside a unit"));
                continue;
            }
            const QStringList parts = fields(entry.value, 4);
            // The word is appended even when it is faulty, so its pic and ex lines still attach
            // and report their own faults.
            if (parts[0].isEmpty() || parts[1].isEmpty())
                error(entry, QStringLiteral("a word needs its English and its Chinese"));
            // fields pads but does not cut, so "a | b | c | d | e" yields five parts and this
            // error.
            if (parts.size() > 4)
                error(entry,
                      QStringLiteral("a word has four fields: English | Chinese | yinbiao | info"));
            unit->words.append(SourceWord{parts[0], parts[1], parts[2], parts[3], {}, {}});
            word = &unit->words.last();
        } else if (key == u"pic") {
            if (!word) {
                error(entry, QStringLiteral("a picture outside a word"));
                continue;
            }
            word->picture = ParsePictureSpec(entry.value);
            if (!word->picture.isValid())
                error(entry, QStringLiteral("a picture needs a symbol"));
        } else if (key == u"pic-size") {
            // "320x240" gives 320 by 240. Only a lowercase x separates, so "320X240" is rejected.
            // The size must follow a valid pic line of the same word.
            const QStringList size = entry.value.split(u'x');
            int w = 0;
            int h = 0;
            if (!word || !word->picture.isValid()) {
                error(entry, QStringLiteral("a picture size without a picture"));
                continue;
            }
            if (size.size() != 2 || !parseInt(size[0], w) || !parseInt(size[1], h) || w < 16 ||
                h < 16 || w > 2000 || h > 2000) {
                error(entry, QStringLiteral("a picture size is WIDTHxHEIGHT, 16 to 2000 each"));
                continue;
            }
            word->pictureSize = QSize(w, h);
        } else if (key == u"ex") {
            if (!word) {
                error(entry, QStringLiteral("an example outside a word"));
                continue;
            }
            const QStringList parts = fields(entry.value, 2);
            // A malformed example is reported but still stored unless the word already holds five.
            if (parts[0].isEmpty() || parts[1].isEmpty() || parts.size() > 2)
                error(entry, QStringLiteral("an example is \"sentence | translation\""));
            // A sixth example is reported and dropped.
            if (word->examples.size() == 5)
                error(entry, QStringLiteral("a word has at most five examples"));
            else
                word->examples.append({parts[0], parts[1]});
        } else if (key == u"page") {
            // The page is appended even with a bad name, so its blocks still parse and are
            // checked.
            if (entry.value.isEmpty() || entry.value.contains(u',') || entry.value.contains(u' '))
                error(entry, QStringLiteral("a page name holds neither commas nor blanks"));
            volume.pages.append(SourcePage{entry.value, {}});
            page = &volume.pages.last();
            // A page clears the unit and word cursors, so word-level keys after it are refused.
            unit = nullptr;
            word = nullptr;
        } else {
            // Any other key is a block key and counts only inside a page; before the first page it
            // is unknown.
            if (!page) {
                error(entry, QStringLiteral("unknown key \"%1\"").arg(key));
                continue;
            }
            PageBlock block;
            // Padded to three fields, the most any block kind below reads from the pipe form.
            const QStringList parts = fields(entry.value, 3);
            if (key == u"lesson") {
                block.kind = PageBlock::LessonStart;
                block.lessonName = parts[0];
                block.english = parts[1];
                static const QRegularExpression namePattern(QStringLiteral("^[A-Za-z0-9_]+$"));
                if (!namePattern.match(block.lessonName).hasMatch())
                    error(entry, QStringLiteral("a lesson name is letters, digits and \"_\""));
            } else if (key == u"title") {
                block.kind = PageBlock::Title;
                block.english = parts[0];
                block.chinese = parts[1];
            } else if (key == u"say" || key == u"say-sized") {
                block.kind = key == u"say" ? PageBlock::Say : PageBlock::SaySized;
                block.speaker = parts[0];
                block.english = parts[1];
                block.chinese = parts[2];
                if (block.english.isEmpty() || block.chinese.isEmpty())
                    error(entry,
                          QStringLiteral("a sentence is \"speaker | sentence | translation\""));
            } else if (key == u"card") {
                block.kind = PageBlock::WordCard;
                block.english = parts[0];
                block.chinese = parts[1];
                if (block.english.isEmpty())
                    error(entry, QStringLiteral("a word card is \"word | meaning\""));
            } else if (key == u"words") {
                block.kind = PageBlock::Words;
                // Splits without padding and drops empty fields, so "a | | b" gives {a, b}.
                block.words = fields(entry.value);
                block.words.removeAll(QString());
                if (block.words.isEmpty())
                    error(entry, QStringLiteral("a word box needs words"));
            } else if (key == u"note") {
                block.kind = PageBlock::Note;
                block.english = parts[0];
                block.chinese = parts[1];
                if (block.english.isEmpty() || block.chinese.isEmpty())
                    error(entry, QStringLiteral("a note is \"text | explanation\""));
            } else if (key == u"link") {
                block.kind = PageBlock::Link;
                // The target page and lesson go into words, and the link text goes into english.
                block.words = {parts[0], parts[1]};
                block.english = parts[2];
                if (parts[0].isEmpty() || parts[1].isEmpty() || parts[2].isEmpty())
                    error(entry, QStringLiteral("a link is \"page | lesson | text\""));
            } else if (key == u"picture") {
                block.kind = PageBlock::Picture;
                block.picture = ParsePictureSpec(entry.value);
                if (!block.picture.isValid())
                    error(entry, QStringLiteral("a picture is \"symbol | #colour | caption\""));
            } else if (key == u"text") {
                block.kind = PageBlock::Text;
                // The whole value is the text, "|" characters included.
                block.english = entry.value;
            } else if (key == u"column") {
                block.kind = PageBlock::ColumnBreak;
            } else {
                error(entry, QStringLiteral("unknown key \"%1\"").arg(key));
                continue;
            }
            // Texts of regions must not hold the region file's own markers.
            for (const QString &part : {block.english, block.chinese, block.speaker}) {
                for (const QChar marker : {u'｛', u'｝', u'＠', u'[', u']'}) {
                    if (part.contains(marker))
                        error(entry,
                              QStringLiteral("\"%1\" may not appear in page texts").arg(marker));
                }
            }
            // Only the first block of the first page must be a lesson start. A first page opening
            // with "title:" is reported, but its block is still appended.
            if (page->blocks.isEmpty() && block.kind != PageBlock::LessonStart &&
                volume.pages.size() == 1) {
                error(entry, QStringLiteral("the first page begins with a lesson"));
            }
            page->blocks.append(block);
        }
    }
    if (volume.number == 0)
        errors.append({fileName, 0, QStringLiteral("missing \"volume:\"")});
    return errors.size() == errorsBefore;
}

bool ParsePaperSource(const QString &fileName, const QString &text, SourcePapers &papers,
                      QList<SourceError> &errors) {
    const qsizetype errorsBefore = errors.size();
    // Only exact names pass: bt, item plus digits (e.g. item3), topicsnd, snd_type and jiexi.
    static const QRegularExpression attributePattern(
        QStringLiteral("^(bt|item[0-9]+|topicsnd|snd_type|jiexi)$"));
    SourcePaper *paper = nullptr;
    SourcePaperItem *item = nullptr;
    for (const Entry &entry : readEntries(fileName, text, errors)) {
        auto error = [&](const QString &message) {
            errors.append({fileName, entry.line, message});
        };
        if (entry.key == u"paper") {
            const QStringList parts = fields(entry.value, 2);
            int book = 0;
            // The paper is stored even when faulty, so its items still attach and are checked.
            if (!parseInt(parts[0], book) || book < 13 || book > 17)
                error(QStringLiteral("a paper is \"book number | paper name\" with book 13 to 17"));
            // A "/" in the name is refused because the name must work as a file name.
            if (parts[1].isEmpty() || parts[1].contains(u'/'))
                error(QStringLiteral("a paper needs a name that can be a file name"));
            papers.papers.append({book, parts[1], {}});
            paper = &papers.papers.last();
            item = nullptr;
        } else if (entry.key == u"picture") {
            // Test pictures belong to no paper or item, so they may appear anywhere in the file.
            const QStringList parts = fields(entry.value, 5);
            int book = 0;
            if (!parseInt(parts[0], book) || book < 13 || book > 17 || parts[1].isEmpty())
                error(QStringLiteral(
                    "a test picture is \"book | file | symbol | #color | caption\""));
            papers.pictures.append({book, parts[1], {parts[2], parts[3], parts[4]}});
        } else if (entry.key == u"ty") {
            if (!paper) {
                error(QStringLiteral("an item outside a paper"));
                continue;
            }
            int type = 0;
            if (!parseInt(entry.value, type) || type < 1 || type > 15)
                error(QStringLiteral("the item type is 1 to 15"));
            // "ty" opens an item and becomes its first attribute with the raw text, so "ty: 3"
            // stores ("ty", "3").
            paper->items.append({{{QStringLiteral("ty"), entry.value}}});
            item = &paper->items.last();
        } else if (attributePattern.match(entry.key).hasMatch()) {
            if (!item) {
                error(QStringLiteral("\"%1\" outside an item").arg(entry.key));
                continue;
            }
            // Attributes are kept in written order, duplicates included.
            item->attributes.append({entry.key, entry.value});
        } else {
            error(QStringLiteral("unknown key \"%1\"").arg(entry.key));
        }
    }
    return errors.size() == errorsBefore;
}

bool ParseFeedbackSource(const QString &fileName, const QString &text, SourceFeedback &feedback,
                         QList<SourceError> &errors) {
    const qsizetype errorsBefore = errors.size();
    // A note is a letter A to G, an optional sharp and an octave 2 to 7, or "-" for a rest; "Bb4"
    // and "C8" are rejected.
    static const QRegularExpression notePattern(QStringLiteral("^[A-G]#?[2-7]$|^-$"));
    for (const Entry &entry : readEntries(fileName, text, errors)) {
        auto error = [&](const QString &message) {
            errors.append({fileName, entry.line, message});
        };
        // These three padded fields are used only by sound lines; animation and mark lines split
        // again into four.
        const QStringList parts = fields(entry.value, 3);
        if (entry.key == u"sound") {
            // Notes are split on spaces with empty parts skipped, so "C5  E5" gives two notes.
            SourceFeedbackSound sound{parts[0], parts[1].split(u' ', Qt::SkipEmptyParts), parts[2]};
            for (const QString &note : sound.notes) {
                if (!notePattern.match(note).hasMatch())
                    error(QStringLiteral("\"%1\" is not a note such as C5, F#4 or - (rest)")
                              .arg(note));
            }
            // A sound needs a file name and at least a tune or spoken words.
            if (sound.fileName.isEmpty() || (sound.notes.isEmpty() && sound.speech.isEmpty()))
                error(QStringLiteral("a sound is \"file | notes | spoken words\""));
            feedback.sounds.append(sound);
        } else if (entry.key == u"animation") {
            const QStringList more = fields(entry.value, 4);
            if (more[0].isEmpty() || more[1].isEmpty())
                error(QStringLiteral("an animation is \"file | symbol | #color | caption\""));
            // Animations carry no size, so it is set to 0.
            feedback.animations.append({more[0], {more[1], more[2], more[3]}, 0});
        } else if (entry.key == u"mark") {
            const QStringList more = fields(entry.value, 4);
            int size = 0;
            if (more[0].isEmpty() || more[1].isEmpty() || !parseInt(more[3], size) || size < 8)
                error(QStringLiteral("a mark is \"file | symbol | #color | size\""));
            // A mark has no caption; its fourth field is the size, which must be at least 8.
            feedback.marks.append({more[0], {more[1], more[2], {}}, size});
        } else {
            error(QStringLiteral("unknown key \"%1\"").arg(entry.key));
        }
    }
    return errors.size() == errorsBefore;
}

bool ParseEditionSource(const QString &fileName, const QString &text, SourceEdition &edition,
                        QList<SourceError> &errors) {
    const qsizetype errorsBefore = errors.size();
    for (const Entry &entry : readEntries(fileName, text, errors)) {
        // A later tree line replaces an earlier one.
        if (entry.key == u"tree")
            edition.treeCaption = entry.value;
        else if (entry.key == u"set")
            edition.basicSet.insert(fields(entry.value, 2)[0], fields(entry.value, 2)[1]);
        else
            errors.append(
                {fileName, entry.line, QStringLiteral("unknown key \"%1\"").arg(entry.key)});
    }
    if (!edition.basicSet.contains(QStringLiteral("BanBen")))
        errors.append({fileName, 0, QStringLiteral("missing \"set: BanBen | ...\"")});
    return errors.size() == errorsBefore;
}
