#pragma once

#include "content/PaperRecords.h"
#include "testpaper/PaperFile.h"

#include <QList>
#include <QString>

class AnswerControl;

// What a submitted sheet leaves in the paper records, and which items a sheet of mistakes shows.

// The item as the mistakes book lists it: its title and stem on one line, cut to `length`.
QString MistakeItemText(const PaperItem &item, int length = 160);
// The item's answer key as the result panel shows it.
QString MistakeItemKey(const PaperItem &item);

// The attempt of a submitted sheet: for every item with a judged answer (right or wrong; what
// needs verifying and the partner of a word pair are not judged) the learner's answers.
// `itemsOnSheet` are the items the sheet was built from; each control's "paperItem" is its place
// among them.
PaperAttempt RecordSubmission(const QList<AnswerControl *> &controls,
                              const QList<PaperItem> &itemsOnSheet);

// The items a sheet of mistakes shows, as indexes into `items`: each item whose position is in
// `positions`, and with it the section heading and the passages it stands under (the items
// without answers between the heading and it), each once, in paper order.
QList<int> MistakeSheetItems(const QList<PaperItem> &items, const QList<int> &positions);

// The answer key lines of a sheet showing only `shown` (indexes into `items`), numbered as on the
// whole paper.
QStringList AnswerKeyLinesOf(const QList<PaperItem> &items, const QList<int> &shown);
