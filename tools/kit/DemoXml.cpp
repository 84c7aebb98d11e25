/*
 * Builds the demo edition's settings file, unit tree, word files, key-point files and test papers,
 * each returned whole as bytes made from the source records. Each XML builder starts an
 * XmlDocument, appends one root element, adds children in the order of the source lists and
 * returns doc.toBytes(). Text attributes go through setAttributeText, and most of them pass
 * through EncodeField first. The option helpers at the end classify and speak paper options by the
 * file extensions they contain, in any letter case.
 */
#include "tools/kit/DemoXml.h"

#include "content/FieldCodec.h"
#include "content/WordFile.h"
#include "content/XmlDocument.h"

namespace {

QByteArray utf8(const QString &text) {
    return text.toUtf8();
}

// Wraps the item in double quotes and doubles every quote inside it, so a"b becomes "a""b". The
// copy is needed because replace changes the string in place.
QString quoted(const QString &item) {
    return u'"' + QString(item).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

} // namespace

QByteArray SettingsFileBytes(const SourceEdition &edition, const QList<QStringList> &pageLists) {
    QStringList lines{QStringLiteral("[BasicSet]")};
    // A fixed key order keeps the file the same on every run.
    static const QStringList order{QStringLiteral("DianDu"),      QStringLiteral("JiaoCai"),
                                   QStringLiteral("BanBen"),      QStringLiteral("GBegin"),
                                   QStringLiteral("ibook_Width"), QStringLiteral("ibook_height")};
    // Known keys come first in this fixed order, and any the edition lacks are skipped.
    for (const QString &key : order) {
        if (edition.basicSet.contains(key))
            lines.append(key + u'=' + edition.basicSet.value(key));
    }
    // The remaining keys follow in the container's own iteration order, so each key is written
    // exactly once.
    for (auto it = edition.basicSet.cbegin(); it != edition.basicSet.cend(); ++it) {
        if (!order.contains(it.key()))
            lines.append(it.key() + u'=' + it.value());
    }
    lines.append(QStringLiteral("[Book]"));
    QStringList counts;
    for (const QStringList &pages : pageLists)
        counts.append(QString::number(pages.size()));
    // One count per page list: two lists of 3 and 5 pages give "page=3,5", then "page1=" and
    // "page2=" name those pages, comma-separated.
    lines.append(QStringLiteral("page=") + counts.join(u','));
    for (qsizetype i = 0; i < pageLists.size(); ++i)
        lines.append(QStringLiteral("page%1=%2").arg(i + 1).arg(pageLists[i].join(u',')));
    // Lines are joined with CR LF, and the last line also ends with CR LF.
    return utf8(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

QByteArray UnitTreeBytes(const SourceEdition &edition, const QList<SourceVolume> &volumes) {
    XmlDocument doc;
    pugi::xml_node root = doc.document().append_child("unit");
    // Each node carries its caption as text and the same icon number in both index attributes: 0
    // for the top node, 1 for a volume and 2 for a unit.
    auto addNode = [](pugi::xml_node parent, const QString &caption, int icon) {
        pugi::xml_node node = parent.append_child("node");
        setAttributeText(node, "text", caption);
        node.append_attribute("ImageIndex") = icon;
        node.append_attribute("SelectedIndex") = icon;
        return node;
    };
    pugi::xml_node top = addNode(root, edition.treeCaption, 0);
    for (const SourceVolume &volume : volumes) {
        pugi::xml_node volumeNode = addNode(top, volume.caption, 1);
        for (const SourceUnit &unit : volume.units)
            addNode(volumeNode, unit.caption, 2);
    }
    return doc.toBytes();
}

QString ExampleSoundValue(const QString &sentence, const QString &word) {
    return quoted(sentence) + u',' + quoted(word);
}

QByteArray WordFileBytes(const SourceVolume &volume) {
    XmlDocument doc;
    pugi::xml_node root = doc.document().append_child("hanzi");
    for (qsizetype u = 0; u < volume.units.size(); ++u) {
        // The element name is the unit key of the volume number and the 1-based unit index, so all
        // the words of one unit share one element name.
        const QByteArray name = UnitKey(volume.number, int(u + 1)).toUtf8();
        for (const SourceWord &word : volume.units[u].words) {
            pugi::xml_node record = root.append_child(name.constData());
            setAttributeText(record, "English", EncodeField(word.english));
            setAttributeText(record, "Chinese", EncodeField(word.chinese));
            // yinbiao is stored as given, while the other word fields go through EncodeField.
            setAttributeText(record, "yinbiao", word.yinbiao);
            setAttributeText(record, "info", EncodeField(word.info));
            // Example attributes are numbered from 1, so the second example writes juzi2, juyi2
            // and snd_juzi2.
            for (qsizetype i = 0; i < word.examples.size(); ++i) {
                const QByteArray n = QByteArray::number(i + 1);
                const ExampleSentence &example = word.examples[i];
                setAttributeText(record, ("juzi" + n).constData(), EncodeField(example.english));
                setAttributeText(record, ("juyi" + n).constData(), EncodeField(example.chinese));
                // The quoted pair is built first and then encoded as one value.
                setAttributeText(record, ("snd_juzi" + n).constData(),
                                 EncodeField(ExampleSoundValue(example.english, word.english)));
            }
        }
    }
    return doc.toBytes();
}

QString KeyPointsRtf(const QString &title, const QString &text) {
    auto escape = [](const QString &plain) {
        QString out;
        for (const QChar c : plain) {
            if (c == u'\\' || c == u'{' || c == u'}')
                out += u'\\' + QString(c);
            else if (c == u'\n')
                out += QStringLiteral("\\par\n");
            else if (c.unicode() < 128)
                out += c;
            else
                out += QStringLiteral("\\u%1?").arg(qint16(c.unicode()));
        }
        return out;
    };
    // The header declares one font and two colours. The title uses colour 1 in bold at \fs32, and
    // the body uses colour 2 at \fs24.
    return QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Noto Sans CJK SC;}}"
                          "{\\colortbl;\\red29\\green61\\blue122;\\red34\\green34\\blue34;}\n"
                          "\\f0\\fs32\\b\\cf1 ") +
           escape(title) + QStringLiteral("\\b0\\par\n\\fs24\\cf2 ") + escape(text) +
           QStringLiteral("\\par\n}");
}

QByteArray KeyPointsBytes(const SourceVolume &volume) {
    XmlDocument doc;
    pugi::xml_node root = doc.document().append_child("dyzs");
    for (qsizetype u = 0; u < volume.units.size(); ++u) {
        const SourceUnit &unit = volume.units[u];
        // Elements are named lesson1, lesson2, … by the unit's position, not by UnitKey as in the
        // word file.
        const QByteArray name = "lesson" + QByteArray::number(u + 1);
        pugi::xml_node element = root.append_child(name.constData());
        // Only units flagged keyPointsAsRtf are wrapped as RTF with their caption as the title.
        // Either way, the text is then encoded.
        const QString text =
            unit.keyPointsAsRtf ? KeyPointsRtf(unit.caption, unit.keyPoints) : unit.keyPoints;
        setAttributeText(element, "LessonInfo", EncodeField(text));
    }
    return doc.toBytes();
}

QByteArray PaperBytes(const SourcePaper &paper) {
    XmlDocument doc;
    pugi::xml_node root = doc.document().append_child("shijuan");
    for (const SourcePaperItem &item : paper.items) {
        pugi::xml_node element = root.append_child("item");
        for (const auto &attribute : item.attributes) {
            const QByteArray name = attribute.first.toUtf8();
            // Attributes keep the item's order. Only item13 is stored raw; all others go through
            // EncodeField.
            setAttributeText(element, name.constData(),
                             attribute.first == u"item13" ? attribute.second
                                                          : EncodeField(attribute.second));
        }
    }
    return doc.toBytes();
}

bool IsSoundOption(const QString &option) {
    // This is a substring test, so the extension may stand anywhere in the option.
    return option.toLower().contains(QStringLiteral(".mp3"));
}

bool IsPictureOption(const QString &option) {
    const QString lower = option.toLower();
    return lower.contains(QStringLiteral(".jpg")) || lower.contains(QStringLiteral(".png"));
}

// Cuts at the first ".mp3" in any case, turns underscores into spaces and trims, so "
// big_red_apple.MP3" speaks "big red apple". An option without ".mp3" only has its underscores
// replaced and is trimmed.
QString SoundOptionSpeech(const QString &option) {
    QString text = option;
    const qsizetype at = text.toLower().indexOf(QStringLiteral(".mp3"));
    if (at >= 0)
        text.truncate(at);
    return text.replace(u'_', u' ').trimmed();
}
