#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class ContentLayout;
struct PaperItem;
struct PaperRead;

// What a content author must mend in a paper before learners see it.
struct PaperProblem {
    int position = 0; // the item's place among the paper's elements, 1-based
    QString text;
};

// A picture or sound that an item shows or plays, by the path it is read from.
struct PaperMediaFile {
    int position = 0; // the item's place, as in PaperProblem
    QString path;
    QString what; // which use of it, for messages: "item picture \"kite.png\"", ...
    bool picture = false;
};

// Looks at one media file of a paper whose name stays inside the content folder, and tells
// what is wrong with it (empty when nothing is). Without one, a file only has to exist.
using PaperMediaInspector = std::function<QStringList(const PaperMediaFile &)>;

// Every problem of a paper read from `bookFolder` of the layout's edition: unknown types,
// answers that do not match their blanks, points and columns that are not numbers, items that
// can never be answered right, missing pictures and sounds, media names that would lead outside
// the content folder, and points that do not add up to 100. Problems of the paper as a whole
// have position 0.
QList<PaperProblem> LintPaper(const PaperRead &paper, const ContentLayout &layout,
                              const QString &bookFolder,
                              const PaperMediaInspector &inspectMedia = {});
// The line a tool prints for a problem: "item 3: ..." or "paper: ...".
QString PaperProblemLine(const PaperProblem &problem);
// The words of the kit's tools for a file that content needs and that is not there, "<what> is
// missing: <path>", and for a paper that cannot be read, "cannot read the paper <path>: <why>".
QString MissingFileText(const QString &what, const QString &path);
QString UnreadablePaperText(const QString &path, const QString &why);
// The sum of the points a paper can lose, as the score counts them. It is summed in 64 bits and
// held at the top instead of wrapping, so that huge values cannot come round to a plausible total.
qint64 PaperPointsAtStake(const PaperRead &paper);
// Why an item can never be answered right, if it cannot: matching pairs that no connection
// logs, word-striking digits that name no shown word or two words of one pair.
QStringList UnanswerableReasons(const PaperItem &item);
