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

// The top of the item a position belongs to: the last item top before it, or -1.
int OwnerTop(const QList<int> &itemTops, int position) {
    int owner = -1;
    for (int itemTop : itemTops) {
        if (itemTop < position)
            owner = std::max(owner, itemTop);
    }
    return owner;
}

bool AnyWithin(const QList<int> &positions, int after, int before) {
    return std::any_of(positions.begin(), positions.end(),
                       [&](int position) { return position > after && position < before; });
}

int CountWithin(const QList<int> &positions, int after, int before) {
    return int(std::count_if(positions.begin(), positions.end(),
                             [&](int position) { return position > after && position < before; }));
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
        if (bottom >= 0 && bottom - top < pageHeight * 2 / 3) {
            // Ending before the next item would leave more than a third of the page empty: the
            // item begins here instead and goes on on the next page, with at least three of its
            // lines here (a heading and a title alone are no start).
            const int line = LastWithin(lineBreaks, bottom, limit);
            if (line >= 0 && CountWithin(lineBreaks, bottom, line) >= 2)
                bottom = line;
        }
        if (bottom < 0) {
            bottom = LastWithin(lineBreaks, top, limit);
            // An item's first line (its title, mostly) is not left alone at a page's foot: the
            // page ends before the item, or, where the item already starts the page, runs on
            // to the page's end.
            const int owner = bottom >= 0 ? OwnerTop(itemTops, bottom) : -1;
            if (owner >= top && !AnyWithin(lineBreaks, owner, bottom))
                bottom = owner > top ? owner : limit;
        }
        if (bottom < 0)
            bottom = limit;
        pages.append({top, bottom});
        top = bottom;
    }
    return pages;
}
