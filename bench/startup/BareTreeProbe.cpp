// The yardstick: a bare Qt program that shows a maximised main window holding a tree.
#include "ShownProbe.h"

#include <QApplication>
#include <QMainWindow>
#include <QTreeWidget>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    auto *tree = new QTreeWidget(&window);
    tree->setHeaderHidden(true);
    for (int volume = 1; volume <= 5; ++volume) {
        auto *item = new QTreeWidgetItem(tree, {QStringLiteral("Volume %1").arg(volume)});
        for (int unit = 1; unit <= 12; ++unit)
            new QTreeWidgetItem(item, {QStringLiteral("Unit %1").arg(unit)});
    }
    tree->expandAll();
    window.setCentralWidget(tree);
    new ShownProbe(&window);
    window.showMaximized();
    return app.exec();
}
