#include "printing/PrintPagination.h"

#include <algorithm>

namespace {

// The last position in (top, limit], or -1.
int LastWithin(const QList<int> &positions, int top, int limit) {
    int found = -1;
    for (int position : positions) {
        if (position > top && position <= limit)
            found = std::max(found, position);
    }
    return found;
}

} // namespace

QList<PrintSlice> PaginatePrintCopy(int sheetHeight, int pageHeight, const QList<int> &itemTops,
                                    const QList<int> &lineBreaks) {
    QList<PrintSlice> pages;
    if (sheetHeight <= 0)
        return pages;
    pageHeight = std::max(1, pageHeight);
    int top = 0;
    while (top < sheetHeight) {
        const int limit = top + pageHeight;
        if (limit >= sheetHeight) {
            pages.append({top, sheetHeight});
            break;
        }
        int bottom = LastWithin(itemTops, top, limit);
        if (bottom >= 0) {
            // An item that cannot fit on a page of its own is cut at a line anyway, so the page
            // is filled up to that line instead of being ended early before it.
            int next = sheetHeight;
            for (int itemTop : itemTops) {
                if (itemTop > bottom)
                    next = std::min(next, itemTop);
            }
            if (next - bottom > pageHeight)
                bottom = -1;
        }
        if (bottom < 0)
            bottom = LastWithin(lineBreaks, top, limit);
        if (bottom < 0)
            bottom = limit;
        pages.append({top, bottom});
        top = bottom;
    }
    return pages;
}
