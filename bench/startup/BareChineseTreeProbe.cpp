// A second yardstick: the bare tree window of bare-tree-probe with its entries in Chinese, in the
// regular and bold CJK faces the program's interface uses. It shows what drawing Chinese text at
// all costs a Qt window, apart from anything the program does.
#include "ShownProbe.h"

#include <QApplication>
#include <QMainWindow>
#include <QTreeWidget>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QFont font = QApplication::font();
    font.setFamily(QStringLiteral("Noto Sans CJK SC"));
    QApplication::setFont(font);
    QMainWindow window;
    auto *tree = new QTreeWidget(&window);
    tree->setHeaderHidden(true);
    QFont bold = font;
    bold.setBold(true);
    const QString volumes[] = {QStringLiteral("七年级上册"), QStringLiteral("七年级下册"),
                               QStringLiteral("八年级上册"), QStringLiteral("八年级下册"),
                               QStringLiteral("九年级全册")};
    for (const QString &volume : volumes) {
        auto *item = new QTreeWidgetItem(tree, {volume});
        item->setFont(0, bold);
        for (int unit = 1; unit <= 12; ++unit)
            new QTreeWidgetItem(item, {QStringLiteral("第%1单元 复习与检测").arg(unit)});
    }
    tree->expandAll();
    window.setCentralWidget(tree);
    new ShownProbe(&window);
    window.showMaximized();
    return app.exec();
}
