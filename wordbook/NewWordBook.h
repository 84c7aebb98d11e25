#pragma once

#include "content/ReviewSchedule.h"

#include <QColor>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class XmlDocument;

// What the new-word book lists, without widgets: the new words of one volume's word file (a
// record whose `Fav` holds the character "1" anywhere), their practice counts and success rates,
// the row colours and the column widths, and the two delete operations.

struct NewWordRow {
    int number = 0; // running number from 1
    QString english;
    QString chinese;
    QString phonetic; // yinbiao as stored
    QString count;    // "练习次数"
    QString rate;     // "正确率"
    int position = -1;
    ReviewSchedule schedule; // when the word is next due ("按遗忘规律复习")
};

// A counter attribute as stored: no value when the record lacks it.
using StoredCounter = std::optional<QString>;

// "练习次数": "未练习" for a present but empty `TestTotal`, otherwise its text as stored (empty
// when absent).
QString PracticeCountText(const StoredCounter &testTotal);
// "正确率": empty for a present but empty `TestTotal`; otherwise right × 100 / total, truncated,
// with "%", and "0%" when either is not a whole number or the total is 0.
QString SuccessRateText(const StoredCounter &testTotal, const StoredCounter &testRight);

// The new words of the file in record order. A file that cannot be read gives no rows.
QList<NewWordRow> ListNewWords(const QString &wordFile);

// Saving a changed word file; the program saves atomically through XmlDocument::save. Tests
// hand in their own to see how often a file is written.
using WordFileSave = std::function<bool(const XmlDocument &, const QString &)>;
bool SaveWordDocument(const XmlDocument &document, const QString &path);

// "删除所选生词": `Fav` of every record at `positions` becomes empty, with one save.
bool RemoveNewWords(const QString &wordFile, const QList<int> &positions,
                    const WordFileSave &save = SaveWordDocument);
// "删除练习记录": `TestTotal` and `TestRight` of every record at `positions` become empty (so
// they read "未练习"), and so does a review schedule `Review` a record has, with one save.
bool ClearPracticeRecords(const QString &wordFile, const QList<int> &positions,
                          const WordFileSave &save = SaveWordDocument);

// Row backgrounds: RGB(124, 206, 248) for even rows, RGB(120, 180, 218) for odd ones.
QColor NewWordRowColor(int row);

// Column widths of lv_shengci for a list `listWidth` wide, columns 0 to 7: the tick 24, "序号"
// 60, "单词" and "词义" 36 % of (width - 288) each, "   音标" 28 %, "练习次数" 100, "正确率" 80,
// and the hidden "ID" 0.
QList<int> NewWordColumnWidths(int listWidth);
QStringList NewWordColumnCaptions();

// With "按遗忘规律复习" on, a column after the hidden "ID" shows when each word is due
// ("复习日期"), DueColumnWidth wide, and the other columns share what is left.
inline constexpr int DueColumnWidth = 110;
QList<int> NewWordColumnWidthsWithDue(int listWidth);
QString DueColumnCaption();
// When a word is due: "今天" (due or overdue, or never reviewed), "明天", else the day,
// "12月19日", with its year when not this year's.
QString DueDateText(const ReviewSchedule &schedule, const QDate &today);
// How many of the rows are due today.
int DueTodayCount(const QList<NewWordRow> &rows, const QDate &today);
// The book's caption: "生词目录", with "（今天要复习 N 个）" when the review order is on.
QString NewWordBookCaption(bool reviewOrder, int dueToday);

// The five volumes of the radio group, by item index.
QStringList NewWordBookVolumes();

QString NothingToDeleteText(); // "没有要删除的生词信息。"
QString RemoveNewWordsTitle(); // "生词删除说明！"
QString ClearRecordsTitle();   // "生词学习记录删除说明！"
QString RemoveNewWordsQuestion(int count);
QString ClearRecordsQuestion(int count);
QString NothingTickedText();
