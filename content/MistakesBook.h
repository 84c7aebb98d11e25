#pragma once

#include "content/PaperRecords.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The mistakes book ("错题本") as the paper records give it: an item enters when an attempt
// judges it wrong and leaves when two attempts in a row judge it right, or when the learner
// takes it out; a later wrong answer brings it back.

struct MistakeItem {
    int position = 0; // the item's place among the paper file's elements
    QString text;
    QString key;
    QString lastAnswer; // the learner's answers in the last attempt that had the item
    QDateTime lastWrong;
    int rightRun = 0; // right answers since the last wrong one (0 or 1 while in the book)
};

struct MistakePaper {
    QString book;
    QString paper;
    QDateTime lastAttempt;    // of this paper, for the order of the book
    QList<MistakeItem> items; // in paper order
    QList<int> positions() const;
};

// Each paper with items in the book, by volume (book folder) and then newest attempt first.
QList<MistakePaper> MistakesBook(const PaperRecords &records);

// The mistakes of one book folder only.
QList<MistakePaper> MistakesOfBook(const QList<MistakePaper> &book, const QString &bookFolder);

// The whole-paper attempts of one paper, oldest first: the score history.
struct PaperHistory {
    QString book;
    QString paper;
    QList<const PaperAttempt *> attempts; // point into the records they came from
};
// Every paper with an attempt, by book folder and paper name.
QList<PaperHistory> ScoreHistory(const PaperRecords &records);

// "12分05秒"
QString DurationText(int seconds);
