/*
 * Reads and edits one volume's word file through XmlDocument for the new-word book, and supplies
 * the texts, colours and column widths the book window shows. ListNewWords walks the document
 * element's children and counts every child, element or not, into a row's position; the two edits
 * hand that number to XmlDocument::childAt. Both edits go through setOnRecords, which loads the
 * file, empties attributes and saves once through the caller's save function. Counters travel as
 * optional strings, so an absent attribute and an empty one stay apart.
 */
#include "wordbook/NewWordBook.h"

#include "content/ContentLayout.h"
#include "content/FieldCodec.h"
#include "content/XmlDocument.h"

#include <algorithm>

namespace {

// Gives no value when the record lacks the attribute and the text, which may be empty, when it has
// one. This is what lets PracticeCountText tell "未练习" apart from an absent counter.
StoredCounter storedAttribute(const pugi::xml_node &record, const char *name) {
    const pugi::xml_attribute attribute = record.attribute(name);
    if (!attribute)
        return std::nullopt;
    return QString::fromUtf8(attribute.value());
}

// Whole numbers only: no sign, no blanks, no fraction.
std::optional<qint64> wholeNumber(const StoredCounter &text) {
    if (!text || text->isEmpty())
        return std::nullopt;
    for (const QChar c : *text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    bool ok = false;
    const qint64 value = text->toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// Empties `names` on every record at `positions`, and `namesIfPresent` only where a record has
// them, so that a record never gains an attribute it did not have.
bool setOnRecords(const QString &wordFile, const QList<int> &positions,
                  const QList<const char *> &names, const WordFileSave &save,
                  const QList<const char *> &namesIfPresent = {}) {
    // A file that cannot be loaded fails without a save. Positions that are not elements are
    // skipped. The first failed setAttribute returns false before saving, so the file is written
    // only when every change was made.
    XmlDocument document;
    if (!document.load(wordFile))
        return false;
    for (const int position : positions) {
        const pugi::xml_node record = document.childAt(position);
        if (record.type() != pugi::node_element)
            continue;
        for (const char *name : names)
            if (!document.setAttribute(record, name, QString()))
                return false;
        for (const char *name : namesIfPresent)
            if (record.attribute(name) && !document.setAttribute(record, name, QString()))
                return false;
    }
    return save(document, wordFile);
}

} // namespace

QString PracticeCountText(const StoredCounter &testTotal) {
    if (testTotal && testTotal->isEmpty())
        return QStringLiteral("未练习");
    return testTotal.value_or(QString());
}

// Traced: TestTotal "8" and TestRight "6" give 6 × 100 / 8 = 75, so "75%". "7" and "2" give 28.57,
// truncated to "28%". An absent TestTotal reaches wholeNumber and gives "0%".
QString SuccessRateText(const StoredCounter &testTotal, const StoredCounter &testRight) {
    if (testTotal && testTotal->isEmpty())
        return QString();
    const std::optional<qint64> total = wholeNumber(testTotal);
    const std::optional<qint64> right = wholeNumber(testRight);
    if (!total || !right || *total == 0)
        return QStringLiteral("0%");
    // Counters near the top of the range must not overflow on the way to the percentage.
    const qint64 percent = qint64((static_cast<long double>(*right) * 100) / *total);
    return QString::number(percent) + u'%';
}

// Any "1" in Fav lists the record, e.g. "1" or "01", while "0" or no Fav does not. number counts
// listed rows only, but position advances for every child.
QList<NewWordRow> ListNewWords(const QString &wordFile) {
    QList<NewWordRow> rows;
    XmlDocument document;
    if (!document.load(wordFile))
        return rows;
    int position = 0;
    for (const pugi::xml_node record : document.documentElement().children()) {
        if (record.type() == pugi::node_element && attributeText(record, "Fav").contains(u'1')) {
            NewWordRow row;
            row.number = int(rows.size()) + 1;
            row.english = DecodeField(attributeText(record, "English"));
            row.chinese = DecodeField(attributeText(record, "Chinese"));
            row.phonetic = attributeText(record, "yinbiao");
            const StoredCounter total = storedAttribute(record, "TestTotal");
            row.count = PracticeCountText(total);
            row.rate = SuccessRateText(total, storedAttribute(record, "TestRight"));
            row.position = position;
            row.schedule = ReviewSchedule::read(attributeText(record, ReviewAttribute));
            rows.append(std::move(row));
        }
        ++position;
    }
    return rows;
}

bool SaveWordDocument(const XmlDocument &document, const QString &path) {
    return document.save(path);
}

bool RemoveNewWords(const QString &wordFile, const QList<int> &positions,
                    const WordFileSave &save) {
    return setOnRecords(wordFile, positions, {"Fav"}, save);
}

// Review goes in the present-only list, so a record without a schedule does not gain an empty
// Review attribute.
bool ClearPracticeRecords(const QString &wordFile, const QList<int> &positions,
                          const WordFileSave &save) {
    // The review schedule grew from those answers, so it goes with them.
    return setOnRecords(wordFile, positions, {"TestTotal", "TestRight"}, save, {"Review"});
}

QColor NewWordRowColor(int row) {
    return row % 2 == 0 ? QColor(124, 206, 248) : QColor(120, 180, 218);
}

// Traced for a width of 1000: rest is 712, each text column 712 × 36 / 100 = 256, and phonetic 712
// × 28 / 100 = 199. The columns then add up to 975, and integer division leaves the rest unused.
// Widths below 288 give a rest of 0, so the three text columns collapse.
QList<int> NewWordColumnWidths(int listWidth) {
    const int rest = qMax(0, listWidth - 288);
    const int text = rest * 36 / 100;
    return {24, 60, text, text, rest * 28 / 100, 100, 80, 0};
}

QStringList NewWordColumnCaptions() {
    return {QStringLiteral(" "),      QStringLiteral("序号"),    QStringLiteral("单词"),
            QStringLiteral("词义"),   QStringLiteral("   音标"), QStringLiteral("练习次数"),
            QStringLiteral("正确率"), QStringLiteral("ID")};
}

// The base widths are worked out for what remains after the due column; e.g. 1000 gives widths for
// 890, then 110 is appended as the ninth entry.
QList<int> NewWordColumnWidthsWithDue(int listWidth) {
    QList<int> widths = NewWordColumnWidths(qMax(0, listWidth - DueColumnWidth));
    widths.append(DueColumnWidth);
    return widths;
}

QString DueColumnCaption() {
    return QStringLiteral("复习日期");
}

// An overdue word also reads "今天", since any due day up to today matches the first test.
QString DueDateText(const ReviewSchedule &schedule, const QDate &today) {
    const QDate due = schedule.dueOn(today);
    if (due <= today)
        return QStringLiteral("今天");
    if (due == today.addDays(1))
        return QStringLiteral("明天");
    if (due.year() == today.year())
        return QStringLiteral("%1月%2日").arg(due.month()).arg(due.day());
    return QStringLiteral("%1年%2月%3日").arg(due.year()).arg(due.month()).arg(due.day());
}

int DueTodayCount(const QList<NewWordRow> &rows, const QDate &today) {
    return int(std::count_if(rows.begin(), rows.end(), [&today](const NewWordRow &row) {
        return row.schedule.isDue(today);
    }));
}

QString NewWordBookCaption(bool reviewOrder, int dueToday) {
    if (!reviewOrder)
        return QStringLiteral("生词目录");
    return QStringLiteral("生词目录（今天要复习 %1 个）").arg(dueToday);
}

// Item index i is volume i + 1, the same offset the book window uses when it asks for a word file.
QStringList NewWordBookVolumes() {
    QStringList names;
    for (int volume = 1; volume <= VolumeCount; ++volume)
        names.append(VolumeName(volume));
    return names;
}

QString NothingToDeleteText() {
    return QStringLiteral("没有要删除的生词信息。");
}

QString RemoveNewWordsTitle() {
    return QStringLiteral("生词删除说明！");
}

QString ClearRecordsTitle() {
    return QStringLiteral("生词学习记录删除说明！");
}

QString RemoveNewWordsQuestion(int count) {
    return QStringLiteral("确定要将所选的%1个生词从生词本中删除吗？").arg(count);
}

QString ClearRecordsQuestion(int count) {
    return QStringLiteral(
               "确定要删除所选的%1个生词的练习记录吗？\r\r删除后，这些生词将显示为“未练习”。")
        .arg(count);
}

QString NothingTickedText() {
    return QStringLiteral("请先勾选要删除的生词。");
}
