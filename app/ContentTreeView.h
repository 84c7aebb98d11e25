#pragma once

#include <QTreeWidget>

// The content tree's view (tv_mulu): a QTreeWidget whose column is sized as
// resizeColumnToContents sizes any tree's, to its widest row, but without laying out every
// caption to find it. A full edition has hundreds of units; only the rows whose captions may be
// the widest are measured as the style measures them.
class ContentTreeView : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

    // Room a caption's plain width (the sum of its characters' advances) may differ from its
    // laid-out width by: kerning and rounding are a few pixels.
    static constexpr int MeasuringSlack = 12;

protected:
    int sizeHintForColumn(int column) const override;
};
