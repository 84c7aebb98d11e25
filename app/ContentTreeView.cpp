/*
 * Replaces the column-0 size hint of the tree. It walks the rows a user can see and estimates each
 * caption's width from cached per-character advances plus its indentation. Only rows within
 * MeasuringSlack of the widest estimate are passed to the delegate for a real size hint. Other
 * columns and an empty tree fall back to QTreeWidget.
 */
#include "app/ContentTreeView.h"

#include <QFontMetrics>
#include <QHash>
#include <QStyledItemDelegate>

int ContentTreeView::sizeHintForColumn(int column) const {
    if (column != 0 || topLevelItemCount() == 0)
        return QTreeWidget::sizeHintForColumn(column);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QFontMetrics metrics(option.font);
    // Advances are cached per character, because hundreds of unit captions reuse a small set of
    // characters.
    QHash<QChar, int> advances;
    auto plainWidth = [&](const QString &text) {
        int width = 0;
        for (const QChar c : text) {
            auto found = advances.constFind(c);
            if (found == advances.constEnd())
                found = advances.insert(c, metrics.horizontalAdvance(c));
            width += *found;
        }
        return width;
    };
    // The rows as the view lists them: children of expanded rows only, each indented by its
    // depth (the top rows carry no decoration).
    struct Row {
        const QTreeWidgetItem *item;
        int indent;
        int plainWidth;
    };
    QList<Row> rows;
    int widest = 0;
    // The lambda takes itself as a parameter so that it can recurse.
    const auto collect = [&](const auto &self, const QTreeWidgetItem *item, int depth) -> void {
        // A hidden row drops its whole subtree; a collapsed row is counted but its children are
        // not.
        if (item->isHidden())
            return;
        const int indent = depth * indentation();
        rows.append({item, indent, indent + plainWidth(item->text(0))});
        widest = qMax(widest, rows.last().plainWidth);
        if (!item->isExpanded())
            return;
        for (int i = 0; i < item->childCount(); ++i)
            self(self, item->child(i), depth + 1);
    };
    for (int i = 0; i < topLevelItemCount(); ++i)
        collect(collect, topLevelItem(i), 0);

    int width = 0;
    for (const Row &row : std::as_const(rows)) {
        // With widest = 300, a row estimated at 290 is measured (290 + 12 ≥ 300) and a row at 280
        // is skipped.
        if (row.plainWidth + MeasuringSlack < widest)
            continue;
        const QModelIndex index = indexFromItem(row.item, 0);
        // The delegate's width includes the icon and padding that the estimate leaves out, so the
        // real width can exceed the widest estimate; the indent is added back to it.
        width =
            qMax(width, itemDelegateForIndex(index)->sizeHint(option, index).width() + row.indent);
    }
    return width;
}
