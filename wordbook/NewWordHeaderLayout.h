#pragma once

#include <QList>
#include <QRect>
#include <QSize>

// Where the header strip `Panel2` of the new-word book puts its controls: the caption "生词目录"
// at the left, then the controls (the "选择全部" box and the buttons, in order) right-aligned in a
// row beside it. When the strip is too narrow for one row, the controls go on in further rows
// below, each right-aligned and in order, and the strip grows to hold them; a control wider than
// the strip is narrowed to it. Nothing overlaps and nothing leaves the strip.
struct NewWordHeaderLayout {
    QRect caption;
    QList<QRect> controls;
    int height = 0; // of the strip
};

constexpr int HeaderMargin = 12;     // left and right
constexpr int HeaderRowMargin = 8;   // above the first row and below the last
constexpr int HeaderSpacing = 6;     // between controls, and between rows
constexpr int HeaderCaptionGap = 24; // at least, between the caption and the controls

NewWordHeaderLayout LayOutNewWordHeader(int width, QSize caption, const QList<QSize> &controls);
