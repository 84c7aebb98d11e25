/*
 * Computes the header strip's rectangles in two passes. First, control indexes are packed greedily
 * into rows, with the first row starting after the caption and its gap. Then the rows are stacked
 * down from the top margin, each as tall as its tallest member. The caption and every control are
 * centred vertically in their row, and each row's controls are placed right to left from the right
 * margin.
 */
#include "wordbook/NewWordHeaderLayout.h"

#include <algorithm>

NewWordHeaderLayout LayOutNewWordHeader(int width, QSize caption, const QList<QSize> &controls) {
    NewWordHeaderLayout layout;
    const int room = std::max(1, width - 2 * HeaderMargin);
    const int right = HeaderMargin + room;

    // The controls of each row, in order: the first row keeps the caption's room free, and a row
    // below takes at least one control.
    QList<QList<int>> rows{{}};
    int used = std::min(room, caption.width()) + HeaderCaptionGap;
    for (int i = 0; i < controls.size(); ++i) {
        const int controlWidth = std::min(room, controls[i].width());
        int gap = rows.last().isEmpty() ? 0 : HeaderSpacing;
        // A row just opened takes its first control whatever its width; that width is already
        // clamped to room, so it still fits.
        const bool emptyRowBelow = rows.size() > 1 && rows.last().isEmpty();
        if (used + gap + controlWidth > room && !emptyRowBelow) {
            rows.append(QList<int>());
            used = 0;
            gap = 0;
        }
        used += gap + controlWidth;
        rows.last().append(i);
    }

    layout.controls.resize(controls.size());
    int top = HeaderRowMargin;
    for (int r = 0; r < rows.size(); ++r) {
        int rowHeight = r == 0 ? caption.height() : 0;
        for (int i : rows[r])
            rowHeight = std::max(rowHeight, controls[i].height());
        if (r == 0) {
            layout.caption = QRect(HeaderMargin, top + (rowHeight - caption.height()) / 2,
                                   std::min(room, caption.width()), caption.height());
        }
        int x = right;
        for (auto it = rows[r].crbegin(); it != rows[r].crend(); ++it) {
            const QSize size(std::min(room, controls[*it].width()), controls[*it].height());
            x -= size.width();
            layout.controls[*it] = QRect(QPoint(x, top + (rowHeight - size.height()) / 2), size);
            x -= HeaderSpacing;
        }
        top += rowHeight + HeaderSpacing;
    }
    // Takes back the spacing added after the last row and adds the bottom margin: one row 30 high
    // ends with top 8 + 30 + 6 = 44, giving 44 - 6 + 8 = 46.
    layout.height = top - HeaderSpacing + HeaderRowMargin;
    return layout;
}
