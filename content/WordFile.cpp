/*
 * Reads and updates the word records of one volume's XML file, named by WordFileName, whose
 * records are the children of the document element. A record's position counts every child of that
 * element, elements or not, so positions returned by ReadUnitWords and ReadWordRecords index the
 * same list that ReadExamplesOfRecords builds. Each reader loads the file anew and decodes text
 * fields with DecodeField. Each writer loads through loadForSaving, changes attributes on the
 * XmlDocument, and saves only after every change succeeded. TestTotal and TestRight counters are
 * stepped as decimal text by CountedUp.
 */
#include "content/WordFile.h"

#include "content/AtomicFile.h"
#include "content/DelimitedList.h"
#include "content/FieldCodec.h"
#include "content/ReviewSchedule.h"
#include "content/XmlDocument.h"

#include <QRegularExpression>
#include <limits>

namespace {

// Each record has five numbered example slots: juzi1..juzi5, juyi1..juyi5 and
// snd_juzi1..snd_juzi5.
constexpr int ExampleCount = 5;

// The unit key may occur anywhere in the element name, not only as the whole name.
bool nameContains(const pugi::xml_node &node, const QByteArray &key) {
    return std::string_view(node.name()).find(std::string_view(key.constData(), key.size())) !=
           std::string_view::npos;
}

// Surrounding blanks are ignored, so " 7 " gives 7; a negative value or non-integer fails and puts
// the text into `error`.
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

// Gives a null node when the position text is bad or the child there is no element, so callers
// need only test `!record`.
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
    // The first character must be an ASCII letter or underscore; digits, '-' and '.' may follow.
    // So "TestRight" passes, while "1a", "a b" and "x:y" fail.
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

// A negative number is returned as it stands; text that is no number, or an empty attribute, gives
// 0.
qint64 counterValue(const pugi::xml_node &node, const char *name) {
    const QString text = attributeText(node, name).trimmed();
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (ok)
        return value;
    // A count of more digits than 64 bits hold reads as the largest count.
    static const QRegularExpression digits(QStringLiteral("^\\+?[0-9]+$"));
    return digits.match(text).hasMatch() ? std::numeric_limits<qint64>::max() : 0;
}

// Every list gets exactly five entries; when snd_juzi has fewer than two items, the missing ones
// are empty strings.
Examples examplesOf(const pugi::xml_node &record) {
    Examples examples;
    for (int i = 1; i <= ExampleCount; ++i) {
        const QByteArray n = QByteArray::number(i);
        examples.sentences.append(DecodeField(attributeText(record, "juzi" + n)));
        examples.translations.append(DecodeField(attributeText(record, "juyi" + n)));
        const QStringList items =
            SplitDelimited(DecodeField(attributeText(record, "snd_juzi" + n)));
        examples.soundNames.append(items.value(0));
        examples.secondItems.append(items.value(1));
    }
    return examples;
}

// A change that cannot be made because its file cannot be read is a failed save too.
bool loadForSaving(XmlDocument &doc, const QString &path, QString *error) {
    QString why;
    if (doc.load(path, &why))
        return true;
    if (error)
        *error = why;
    // The failure is reported as well as returned, so a save that never began is still announced.
    ReportSaveFailure({path, 0, SaveFailure::Cause::Unreadable, why});
    return false;
}

} // namespace

// Examples: "+0099" gives "100", "999" gives "1000", "-1" gives "0", and "" or "abc" gives "1".
QString CountedUp(const QString &counter) {
    QString digits = counter.trimmed();
    if (digits.startsWith(u'+'))
        digits.remove(0, 1);
    bool allDigits = !digits.isEmpty();
    for (const QChar c : digits)
        allDigits = allDigits && c >= u'0' && c <= u'9';
    if (!allDigits) {
        // A negative count goes up by one; anything else is not a number and counts as 0.
        bool ok = false;
        const qint64 value = counter.trimmed().toLongLong(&ok);
        return QString::number(ok && value < 0 ? value + 1 : 1);
    }
    // Counted on the decimal digits themselves, so no count is too large to go up by one.
    while (digits.size() > 1 && digits.front() == u'0')
        digits.remove(0, 1);
    // Trace of "199": the two trailing 9s become 0, then the 1 becomes 2, giving "200"; for "99"
    // the loop runs out and a 1 is prepended.
    qsizetype i = digits.size() - 1;
    while (i >= 0 && digits[i] == u'9')
        digits[i--] = u'0';
    if (i < 0)
        digits.prepend(u'1');
    else
        digits[i] = QChar(digits[i].unicode() + 1);
    return digits;
}

// The unit is padded to two digits: volume 3, unit 7 gives "lesson307", unit 12 gives "lesson312".
QString UnitKey(int volume, int unit) {
    return QStringLiteral("lesson%1%2").arg(volume).arg(unit, 2, 10, QLatin1Char('0'));
}

QString WordFileName(int volume) {
    return QStringLiteral("hanzi%1.xml").arg(volume);
}

bool ReadUnitWords(const QString &path, const QString &unitKey, UnitWords &words, QString *error) {
    // `words` is cleared first, so on a load failure the caller sees no stale entries.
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
            // Positions are kept as text because callers pass them back as strings to ReadExamples
            // and UpdateWordRecord.
            found.positions.append(QString::number(position));
        }
        ++position;
    }
    words = std::move(found);
    return true;
}

QStringList ReadUnitField(const QString &path, const QString &unitKey, const QString &attribute) {
    XmlDocument doc;
    // An unreadable file gives the same empty list as a unit with no records.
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
    examples = examplesOf(record);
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
    // Non-element children are kept, so that an index here equals a position counted as in
    // ReadUnitWords.
    for (pugi::xml_node child : doc.documentElement().children())
        nodes.append(child);
    // The result stays parallel to `positions`, one entry per position, even for ones that name
    // nothing.
    examples.reserve(positions.size());
    for (const QString &text : positions) {
        bool ok = false;
        const int position = text.trimmed().toInt(&ok);
        const pugi::xml_node record =
            ok && position >= 0 && position < nodes.size() ? nodes[position] : pugi::xml_node();
        // A position that names no record gives five empty entries in every list.
        examples.append(
            examplesOf(record.type() == pugi::node_element ? record : pugi::xml_node()));
    }
    return true;
}

bool UpdateWordRecord(const QString &path, const QString &position, const QString &name1,
                      const QString &value1, const QString &name2, const QString &value2,
                      QString *error) {
    XmlDocument doc;
    if (!loadForSaving(doc, path, error))
        return false;
    pugi::xml_node record = recordAt(doc, position, error);
    if (!record)
        return false;
    // Two name/value pairs are handled alike; an empty or blank name means that pair is unused.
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
        // For the two counters the given value is ignored and the stored count goes up by one,
        // e.g. "9" becomes "10".
        const QString next = name == u"TestTotal" || name == u"TestRight"
                                 ? CountedUp(attributeText(record, attribute.constData()))
                                 : value;
        if (!doc.setAttribute(record, attribute.constData(), next, error))
            return false;
    }
    // Nothing is written unless both pairs succeeded, so a bad second name leaves the file
    // unchanged even when the first was applied in memory.
    return doc.save(path, error);
}

// When `examples` is given, it is filled in step with `records`, one entry per element.
bool ReadWordRecords(const QString &path, QList<WordRecord> &records, QString *error,
                     QList<Examples> *examples) {
    records.clear();
    if (examples)
        examples->clear();
    XmlDocument doc;
    if (!doc.load(path, error))
        return false;
    int position = 0;
    for (pugi::xml_node child : doc.documentElement().children()) {
        if (child.type() == pugi::node_element) {
            WordRecord record;
            // The position counts non-element children too, so it may skip numbers between
            // records.
            record.position = position;
            record.elementName = QString::fromUtf8(child.name());
            record.english = DecodeField(attributeText(child, "English"));
            record.chinese = DecodeField(attributeText(child, "Chinese"));
            record.phonetic = attributeText(child, "yinbiao");
            record.info = DecodeField(attributeText(child, "info"));
            // Counters are read as numbers here, while updates step them as text through
            // CountedUp.
            record.testTotal = counterValue(child, "TestTotal");
            record.testRight = counterValue(child, "TestRight");
            record.fav = attributeText(child, "Fav");
            record.review = attributeText(child, ReviewAttribute);
            records.append(std::move(record));
            if (examples)
                examples->append(examplesOf(child));
        }
        ++position;
    }
    return true;
}

bool SetRecordsAttribute(const QString &path, const QList<int> &positions, const QString &name,
                         const QString &value, QString *error) {
    // The name is checked before the file is loaded, so a bad name fails without reading or
    // reporting anything.
    const QByteArray attribute = name.trimmed().toUtf8();
    if (!isXmlName(attribute)) {
        if (error)
            *error = QStringLiteral("bad attribute name \"%1\"").arg(name);
        return false;
    }
    XmlDocument doc;
    if (!loadForSaving(doc, path, error))
        return false;
    for (const int position : positions) {
        // A position that names no element is skipped silently; only a failed setAttribute stops
        // the loop, and then nothing is saved.
        pugi::xml_node record = doc.childAt(position);
        if (record.type() == pugi::node_element &&
            !doc.setAttribute(record, attribute.constData(), value, error))
            return false;
    }
    return doc.save(path, error);
}
