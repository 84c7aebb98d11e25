#pragma once

#include <QList>

// One page's piece of a print sheet, in sheet pixels: [top, bottom).
struct PrintSlice {
    int top = 0;
    int bottom = 0;
    bool operator==(const PrintSlice &other) const = default;
};
// Splits a print sheet `sheetHeight` tall into pages that hold `pageHeight` sheet pixels each.
// A page ends where an item begins, at the last item top that still fits; an item taller than a
// page is cut at the last line break that fits (and the page before it is filled up to there),
// and only where there is no line break at the page's end. An item that would leave more than
// a third of a page empty before it starts on that page all the same and is cut at a line, where
// three of its lines fit. A page
// does not end after the first line of an item: it ends before the item instead, or at its own end
// when the item starts it. Positions at or above a page's top do not count, so every page moves on.
QList<PrintSlice> PaginatePrintCopy(int sheetHeight, int pageHeight, const QList<int> &itemTops,
                                    const QList<int> &lineBreaks);
