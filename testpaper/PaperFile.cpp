/*
 * Reads paper XML into PaperItem records and derives from their attributes what the sheet and
 * answer key use: blank counts, choice options, layout hints, answer texts and media paths.
 * ReadPaper checks the file size and reads the bytes itself, then passes them to
 * ReadPaperFromBytes, which parses them and hands the document to readDocument. Each stage returns
 * a PaperRead whose `error` says why it stopped, and only readDocument sets `ok`. Items of known
 * and unknown type are kept apart but numbered together by their place among the elements. The
 * message functions only build texts; showing them is left to the caller.
 */
#include "testpaper/PaperFile.h"

#include "content/ContentLayout.h"
#include "content/FieldCodec.h"
#include "content/XmlDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace PaperType {

// Types 10, 13, 14 and 15 are not questions, so they get no number in the answer key.
bool IsQuestion(int type) {
    return (type >= BracketBlanks && type <= WrittenAnswer) || type == OpenBracketBlanks ||
           type == OpenUnderlineBlanks;
}

// Paired types share a marker, so counting treats open and judged blanks alike. Every other type
// gets an empty marker, which makes blankCount 0 and blanksMatchAnswers true.
QString BlankMarker(int type) {
    switch (type) {
    case BracketBlanks:
    case OpenBracketBlanks:
        return QStringLiteral("(  ");
    case UnderlineBlanks:
    case OpenUnderlineBlanks:
        return QStringLiteral("﹏_");
    case TrueFalse:
        return QStringLiteral("(     ");
    case FilledPassage:
        return QStringLiteral("_______");
    default:
        return {};
    }
}

} // namespace PaperType

QString PaperItem::title() const {
    const QString bt = value("bt");
    // The value is not trimmed: "A" and a single space count as no title, but two spaces are kept.
    return bt.size() <= 1 ? QString() : bt;
}

bool PaperItem::hasPicture() const {
    return value("item12").size() >= 5 && value("item11").size() >= 3;
}

// A trailing "|" adds an empty last answer: "a|b|" gives three answers.
QStringList PaperItem::answers() const {
    return SplitPaperList(value("item2"));
}

int PaperItem::blankCount() const {
    const QString marker = PaperType::BlankMarker(type);
    return marker.isEmpty() ? 0 : CountMarkers(value("item1"), marker);
}

// Example: `item1` with two markers matches `item2` "a|b" but not "a|b|", which splits into three.
bool PaperItem::blanksMatchAnswers() const {
    return PaperType::BlankMarker(type).isEmpty() || blankCount() == answers().size();
}

int PaperItem::points() const {
    // toInt gives 0 on failure, so "", "3.5" and "x" all give 0 points.
    return value("item13").trimmed().toInt();
}

bool PaperItem::pointsValid() const {
    // Unlike points(), an empty value is reported here as not valid.
    bool ok = false;
    value("item13").trimmed().toInt(&ok);
    return ok;
}

namespace {

// Reached only after parsing succeeded, so `ok` is set up front. Non-element nodes are skipped
// before `position` is counted, so positions follow element order, known types or not.
PaperRead readDocument(XmlDocument &doc) {
    PaperRead read;
    read.ok = true;
    int position = 0;
    for (pugi::xml_node node = doc.documentElement().first_child(); node;
         node = node.next_sibling()) {
        if (node.type() != pugi::node_element)
            continue;
        PaperItem item;
        item.position = ++position;
        for (const pugi::xml_attribute &attribute : node.attributes()) {
            const QString name = QString::fromUtf8(attribute.name());
            const QString stored = QString::fromUtf8(attribute.value());
            // Points are plain decimal text; everything else is in the field codec.
            item.attributes.insert(name, name == u"item13" ? stored : DecodeField(stored));
        }
        bool ok = false;
        // `ty` has already been through DecodeField. A value that is not an integer, or lies
        // outside 1 to 15, sends the item to `unknown`.
        item.type = item.value("ty").trimmed().toInt(&ok);
        if (!ok || item.type < PaperType::BracketBlanks || item.type > PaperType::FilledPassage)
            read.unknown.append(item);
        else
            read.items.append(item);
    }
    return read;
}

} // namespace

PaperRead ReadPaper(const QString &path) {
    PaperRead read;
    // QFileInfo reports size 0 for a missing file, so a missing file passes this check and is
    // caught at open instead.
    const qint64 bytes = path.isEmpty() ? 0 : QFileInfo(path).size();
    if (bytes > MaxPaperBytes) {
        read.tooLarge = bytes;
        read.error = QStringLiteral("%1 bytes, more than the %2 a paper file may have: the "
                                    "program refuses to open it")
                         .arg(bytes)
                         .arg(MaxPaperBytes);
        return read;
    }
    // Read here rather than by the XML reader, whose messages name the file: every tool names
    // it once, in its own words.
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        // Tells a file that exists but will not open apart from one that is not there. An empty
        // path reaches this check without any open attempt.
        read.error = QFileInfo::exists(path) ? QStringLiteral("the file cannot be opened")
                                             : QStringLiteral("no such file");
        return read;
    }
    const QByteArray xml = file.readAll();
    // A failed read leaves no partial document to parse.
    if (file.error() != QFileDevice::NoError) {
        read.error = QStringLiteral("the file cannot be read");
        return read;
    }
    return ReadPaperFromBytes(xml);
}

PaperRead ReadPaperFromBytes(const QByteArray &xml) {
    XmlDocument doc;
    PaperRead read;
    if (!doc.loadFromString(xml, &read.error) || !doc.documentElement()) {
        // Covers a failed load that left no message as well as a successful load with no root
        // element.
        if (read.error.isEmpty())
            read.error = QStringLiteral("no document element");
        return read;
    }
    return readDocument(doc);
}

QString PaperMissingTitle() {
    return QStringLiteral("测试文件丢失或损坏");
}

QString PaperMissingText() {
    return QStringLiteral("没有找到本测试文件！\r请重新安装软件，或与客服联系。");
}

QString PaperTooLargeTitle() {
    return QStringLiteral("测试文件过大");
}

QString PaperTooLargeText(const QString &path, qsizetype items) {
    // Example: a path, 5200 items and the limit fill %1, %2 and %3 in that order.
    return QStringLiteral("测试文件“%1”有 %2 道题，超过了 %3 道的上限，无法打开。\r请与客服联系。")
        .arg(QDir::toNativeSeparators(path))
        .arg(items)
        .arg(MaxPaperItems);
}

QString PaperFileTooLargeText(const QString &path, qint64 bytes) {
    auto megabytes = [](qint64 size) {
        // One decimal place: MaxPaperBytes gives "10.0" and 15,000,000 bytes gives "14.3".
        return QString::number(double(size) / (1024 * 1024), 'f', 1);
    };
    return QStringLiteral("测试文件“%1”有 %2 MB，超过了 %3 MB 的上限，无法打开。\r请与客服联系。")
        .arg(QDir::toNativeSeparators(path), megabytes(bytes), megabytes(MaxPaperBytes));
}

qsizetype PaperElementCount(const PaperRead &paper) {
    return paper.items.size() + paper.unknown.size();
}

QString BlankMismatchTitle() {
    return QStringLiteral("特别说明！");
}

QString BlankMismatchText() {
    return QStringLiteral("题目的答案数量和括号数量不匹配，请核实一下！");
}

QStringList SplitPaperList(const QString &value) {
    // Without this, split would give one empty element. "a||b" still gives three elements, the
    // middle one empty.
    if (value.isEmpty())
        return {};
    return value.split(u'|');
}

int CountMarkers(const QString &text, const QString &marker) {
    // An empty marker would match at every position and never advance the search.
    if (marker.isEmpty())
        return 0;
    int count = 0;
    // Each search resumes after the end of the previous match: "___" occurs twice in "______", at
    // 0 and 3.
    for (qsizetype at = text.indexOf(marker); at >= 0;
         at = text.indexOf(marker, at + marker.size()))
        ++count;
    return count;
}

QStringList ChoiceOptions(const PaperItem &item) {
    QStringList options;
    // A and B are always included, even when empty. An empty C ends the list, so D is dropped with
    // it.
    if (item.type == PaperType::SingleChoice) {
        options << item.value("item2") << item.value("item3");
        for (const char *name : {"item4", "item5"}) {
            const QString option = item.value(name);
            if (option.isEmpty())
                break;
            options << option;
        }
    } else if (item.type == PaperType::ChoiceList || item.type == PaperType::ChoiceRow) {
        // Any other type gives no options.
        for (const char *name : {"item2", "item3", "item4", "item5", "item6", "item7"}) {
            const QString option = item.value(name);
            if (option.isEmpty())
                break;
            options << option;
        }
    }
    return options;
}

OptionKind ChoiceOptionKind(const QString &option) {
    const QString lower = option.toLower();
    // This is a case-insensitive substring test anywhere in the text, so "a.PNG" is a picture.
    // Pictures are tested first, so a name containing both ".jpg" and ".mp3" counts as a picture.
    if (lower.contains(QStringLiteral(".jpg")) || lower.contains(QStringLiteral(".png")))
        return OptionKind::Picture;
    if (lower.contains(QStringLiteral(".mp3")))
        return OptionKind::Sound;
    return OptionKind::Text;
}

bool ChoiceColumnsValid(const QString &item7) {
    bool ok = false;
    const int columns = item7.trimmed().toInt(&ok);
    // "0", "-2", "x" and "" are not valid.
    return ok && columns >= 1;
}

int ChoiceColumns(const QString &item7) {
    return ChoiceColumnsValid(item7) ? item7.trimmed().toInt() : 1;
}

int MatchingRows(const QString &item9) {
    const qsizetype length = item9.trimmed().size();
    // Examples: "1-2" (3 characters) gives 2 rows, an 8-character value 4 rows, 6 or 12 characters
    // 3 rows.
    if (length <= 4)
        return 2;
    return length == 8 ? 4 : 3;
}

bool ShowsSecondPair(const QString &item8) {
    return item8.trimmed().size() > 1;
}

bool WrittenAnswerIsTall(const QString &item2) {
    // This is an exact comparison: padded spaces around the word do not give the tall box.
    return item2.isEmpty() || item2 == u"作文";
}

QString AnswerText(const PaperItem &item) {
    switch (item.type) {
    case PaperType::SingleChoice:
        return item.value("item6");
    case PaperType::ChoiceList:
    case PaperType::ChoiceRow: {
        QString letters = item.value("item8");
        // Tick answers are stored as digits. Example: "135" becomes "ACE", and any other character
        // is kept as it is.
        for (QChar &c : letters)
            if (c >= u'1' && c <= u'6')
                c = QChar(u'A' + (c.unicode() - u'1'));
        return letters;
    }
    case PaperType::Matching:
        return item.value("item9");
    case PaperType::WordStriking: {
        // Digit by digit, so that a struck word holding a digit is not replaced again.
        const QString words[] = {item.value("item2"), item.value("item3"), item.value("item5"),
                                 item.value("item6")};
        QString text;
        for (const QChar c : item.value("item8")) {
            if (c >= u'1' && c <= u'4')
                text += words[c.unicode() - u'1'];
            else
                text += c;
        }
        return text;
    }
    case PaperType::WrittenAnswer: {
        const QString reference = item.value("item2");
        // A reference of only whitespace gives the fixed placeholder instead.
        return reference.trimmed().isEmpty() ? QStringLiteral("略") : reference;
    }
    default:
        // The blank types keep their "|"-separated list, which AnswerKeyLines turns into "，".
        return item.value("item2");
    }
}

QStringList AnswerKeyLines(const QList<PaperItem> &items) {
    QStringList lines;
    int number = 0;
    for (const PaperItem &item : items) {
        // Only questions take a number, so a heading between questions does not shift the count.
        // Headings use the raw `bt`, not title(), so a one-character title is kept.
        if (PaperType::IsQuestion(item.type))
            lines << QStringLiteral("第%1题：").arg(++number) + AnswerText(item);
        else if (item.type == PaperType::SectionHeading)
            lines << item.value("bt");
    }
    // This runs after all lines are built, so "|" in heading titles is replaced too.
    for (QString &line : lines)
        line.replace(u'|', QStringLiteral("，"));
    return lines;
}

QString PaperFilePath(const ContentLayout &layout, const QString &bookFolder,
                      const QString &paperName) {
    const QString relative =
        QStringLiteral("ceshi/") + bookFolder + u'/' + paperName + QStringLiteral(".xml");
    // The check is made on the folder and name joined together. If it fails, the file name is
    // dropped and nothing is looked up.
    if (!ContentPaths::staysInside(bookFolder + u'/' + paperName))
        return {};
    return layout.editionFile(relative);
}

QString PaperPicturePath(const ContentLayout &layout, const QString &bookFolder,
                         const QString &fileName) {
    // The replacement comes before the checks, so the names checked are the names opened.
    const QString name = QString(fileName).replace(QChar(0x0261), u'g');
    // Both the joined path and the bare name must pass. An empty name gives an empty path.
    if (name.isEmpty() || !ContentPaths::staysInside(bookFolder + u'/' + name) ||
        !ContentPaths::staysInside(name))
        return {};
    return layout.editionFile(QStringLiteral("TestPicture/") + bookFolder + u'/' + name);
}

QString PaperListeningPath(const ContentLayout &layout, const QString &topicsnd) {
    // The file-name form holds no separators, so it cannot lead anywhere else.
    return layout.soundFile(topicsnd);
}

QString PaperSoundOptionPath(const ContentLayout &layout, const QString &option) {
    // The option text keeps its own extension, so nothing is appended here.
    return layout.editionFile(QStringLiteral("sound/") + FileNameForm(option));
}
