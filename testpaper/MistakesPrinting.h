#pragma once

#include "content/MistakesBook.h"
#include "printing/PrintSheet.h"

// The mistakes book of a volume on paper: per paper its items, each with the learner's last
// answer and the key, drawn like the papers' answer key. `volumeTitle` heads the first page.
PrintSheet MistakesSheet(const QString &volumeTitle, const QList<MistakePaper> &papers,
                         int printSize);
// The footer and document name of the printed book.
QString MistakesPrintTitle(); // "错题本"
