#include "content/WordFile.h"

#include "content/DelimitedList.h"
#include "content/FieldCodec.h"
#include "content/XmlDocument.h"

#include <limits>

namespace {

constexpr int ExampleCount = 5;

bool nameContains(const pugi::xml_node &node, const QByteArray &key) {
    return std::string_view(node.name()).find(std::string_view(key.constData(), key.size())) !=
           std::string_view::npos;
}

bool parsePosition(const QString &text, int &position, QString *error) {
    bool ok = false;
    position = text.trimmed().toInt(&ok);
    if (!ok || position < 0) {
        if (error)
            *error = QStringLiteral("bad record position \"%1\"").arg(text);
        return false;
    }
    return true;
}

pugi::xml_node recordAt(const XmlDocument &doc, const QString &positionText, QString *error) {
    int position = 0;
    if (!parsePosition(positionText, position, error))
        return {};
    pugi::xml_node node = doc.childAt(position);
    if (node.type() != pugi::node_element) {
        if (error)
            *error = QStringLiteral("no word record at position %1").arg(position);
        return {};
    }
    return node;
}

// Attribute names come from code and from the content kit's command line; a name XML cannot
// hold would make the saved file unreadable.
bool isXmlName(const QByteArray &name) {
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool other = (c >= '0' && c <= '9') || c == '-' || c == '.';
        if (!letter && !(i > 0 && other))
            return false;
    }
    return true;
}

int counterValue(const pugi::xml_node &node, const char *name) {
    bool ok = false;
    const int value = attributeText(node, name).trimmed().toInt(&ok);
    return ok ? value : 0;
}

// The five sentences of a record; a null record gives five empty entries in every list.
void appendExamples(const pugi::xml_node &record, Examples &examples) {
    for (int i = 1; i <= ExampleCount; ++i) {
        const QByteArray n = QByteArray::number(i);
        examples.sentences.append(DecodeField(attributeText(record, "juzi" + n)));
        examples.translations.append(DecodeField(attributeText(record, "juyi" + n)));
        const QStringList items =
            SplitDelimited(DecodeField(attributeText(record, "snd_juzi" + n)));
        examples.soundNames.append(items.value(0));
        examples.secondItems.append(items.value(1));
    }
}

} // namespace

QString UnitKey(int volume, int unit) {
    return QStringLiteral("lesson%1%2").arg(volume).arg(unit, 2, 10, QLatin1Char('0'));
}

QString WordFileName(int volume) {
    return QStringLiteral("hanzi%1.xml").arg(volume);
}

bool ReadUnitWords(const QString &path, const QString &unitKey, UnitWords &words, QString *error) {
    words = UnitWords();
    XmlDocument doc;
    if (!doc.load(path, error))
        return false;
    const QByteArray key = unitKey.toUtf8();
    UnitWords found;
    int position = 0;
    for (pugi::xml_node child : doc.documentElement().children()) {
        if (child.type() == pugi::node_element && nameContains(child, key)) {
            found.english.append(DecodeField(attributeText(child, "English")));
            found.chinese.append(DecodeField(attributeText(child, "Chinese")));
            found.phonetic.append(attributeText(child, "yinbiao"));
            found.positions.append(QString::number(position));
        }
        ++position;
    }
    words = std::move(found);
    return true;
}

QStringList ReadUnitField(const QString &path, const QString &unitKey, const QString &attribute) {
    XmlDocument doc;
    if (!doc.load(path))
        return {};
    const QByteArray key = unitKey.toUtf8();
    const QByteArray name = attribute.toUtf8();
    QStringList values;
    for (pugi::xml_node child : doc.documentElement().children()) {
        if (child.type() == pugi::node_element && nameContains(child, key))
            values.append(DecodeField(attributeText(child, name.constData())));
    }
    return values;
}

bool ReadExamples(const QString &path, const QString &position, Examples &examples,
                  QString *error) {
    examples = Examples();
    XmlDocument doc;
    if (!doc.load(path, error))
        return false;
    const pugi::xml_node record = recordAt(doc, position, error);
    if (!record)
        return false;
    appendExamples(record, examples);
    return true;
}

bool ReadExamplesOfRecords(const QString &path, const QStringList &positions,
                           QList<Examples> &examples, QString *error) {
    examples.clear();
    XmlDocument doc;
    if (!doc.load(path, error))
        return false;
    // One walk over the records instead of one per position.
    QList<pugi::xml_node> nodes;
    for (pugi::xml_node child : doc.documentElement().children())
        nodes.append(child);
    examples.reserve(positions.size());
    for (const QString &text : positions) {
        bool ok = false;
        const int position = text.trimmed().toInt(&ok);
        const pugi::xml_node record =
            ok && position >= 0 && position < nodes.size() ? nodes[position] : pugi::xml_node();
        Examples found;
        appendExamples(record.type() == pugi::node_element ? record : pugi::xml_node(), found);
        examples.append(std::move(found));
    }
    return true;
}

bool UpdateWordRecord(const QString &path, const QString &position, const QString &name1,
                      const QString &value1, const QString &name2, const QString &value2,
                      QString *error) {
    XmlDocument doc;
    if (!doc.load(path, error))
        return false;
    pugi::xml_node record = recordAt(doc, position, error);
    if (!record)
        return false;
    const std::pair<const QString &, const QString &> pairs[] = {{name1, value1}, {name2, value2}};
    for (const auto &[rawName, value] : pairs) {
        const QString name = rawName.trimmed();
        if (name.isEmpty())
            continue;
        const QByteArray attribute = name.toUtf8();
        if (!isXmlName(attribute)) {
            if (error)
                *error = QStringLiteral("bad attribute name \"%1\"").arg(name);
            return false;
        }
        if (name == u"TestTotal" || name == u"TestRight") {
            // Counters only go up; one that has reached the top stays there.
            const int current = counterValue(record, attribute.constData());
            const int next = current == std::numeric_limits<int>::max() ? current : current + 1;
            setAttributeText(record, attribute.constData(), QString::number(next));
        } else {
            setAttributeText(record, attribute.constData(), value);
        }
    }
    return doc.save(path, error);
}

bool ReadWordRecords(const QString &path, QList<WordRecord> &records, QString *error) {
    records.clear();
    XmlDocument doc;
    if (!doc.load(path, error))
        return false;
    int position = 0;
    for (pugi::xml_node child : doc.documentElement().children()) {
        if (child.type() == pugi::node_element) {
            WordRecord record;
            record.position = position;
            record.elementName = QString::fromUtf8(child.name());
            record.english = DecodeField(attributeText(child, "English"));
            record.chinese = DecodeField(attributeText(child, "Chinese"));
            record.phonetic = attributeText(child, "yinbiao");
            record.info = DecodeField(attributeText(child, "info"));
            record.testTotal = counterValue(child, "TestTotal");
            record.testRight = counterValue(child, "TestRight");
            record.fav = attributeText(child, "Fav");
            records.append(std::move(record));
        }
        ++position;
    }
    return true;
}

bool SetRecordsAttribute(const QString &path, const QList<int> &positions, const QString &name,
                         const QString &value, QString *error) {
    const QByteArray attribute = name.trimmed().toUtf8();
    if (!isXmlName(attribute)) {
        if (error)
            *error = QStringLiteral("bad attribute name \"%1\"").arg(name);
        return false;
    }
    XmlDocument doc;
    if (!doc.load(path, error))
        return false;
    for (const int position : positions) {
        pugi::xml_node record = doc.childAt(position);
        if (record.type() == pugi::node_element)
            setAttributeText(record, attribute.constData(), value);
    }
    return doc.save(path, error);
}
