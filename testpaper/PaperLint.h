#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class ContentLayout;
struct PaperItem;
struct PaperRead;

// What a content author must mend in a paper before learners see it.
struct PaperProblem {
    int position = 0; // the item's place among the paper's elements, 1-based
    QString text;
};

// Every problem of a paper read from `bookFolder` of the layout's edition: unknown types,
// answers that do not match their blanks, points and columns that are not numbers, missing
// pictures and sounds, and media names that would lead outside the content folder.
QList<PaperProblem> LintPaper(const PaperRead &paper, const ContentLayout &layout,
                              const QString &bookFolder);
// The sum of the points a paper can lose, as the score counts them (a wide sum, so that huge
// values cannot wrap round to a plausible total).
qint64 PaperPointsAtStake(const PaperRead &paper);
// Why an item can never be answered right, if it cannot: matching pairs that no connection
// logs, word-striking digits that name no shown word or two words of one pair.
QStringList UnanswerableReasons(const PaperItem &item);
