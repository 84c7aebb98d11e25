// The print preview is a module loaded on the first print: the program does not load Qt's
// printing support before, and finds the module where the build puts it.
#include "common/PrintPreview.h"

#include <QApplication>
#include <QFile>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

class TestPrintPreviewModule : public QObject {
    Q_OBJECT

private:
    static bool printSupportLoaded() {
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6PrintSupport");
    }

private Q_SLOTS:
    void notLoadedByTheProgram() {
        // Linking any of the program's libraries must not bring printing in at start.
        QVERIFY(!printSupportLoaded());
    }

    void folderWithoutTheModule() {
        QTemporaryDir empty;
        QString error;
        QVERIFY(!LoadPrintPreview({empty.path()}, &error));
        QVERIFY2(error.contains(QDir::toNativeSeparators(empty.path())), qPrintable(error));
        QVERIFY(!printSupportLoaded());
    }

    void loadedFromTheBuild() {
        QTemporaryDir empty;
        QString error;
        // The first folder holding the module serves; the ones before it are passed over.
        const PrintPreviewFunction preview =
            LoadPrintPreview({empty.path(), QStringLiteral(VELTARO_BUILD_DIR)}, &error);
        QVERIFY2(preview, qPrintable(error));
        QVERIFY(printSupportLoaded());
        QVERIFY(LoadPrintPreview({}) == preview);

        // The module's preview draws the pages through the caller's painting, for the page
        // layout given, in a window with the caption given.
        int drawn = 0;
        QString caption;
        QSizeF pageSize;
        QTimer::singleShot(0, this, [&] {
            QTRY_VERIFY(drawn > 0);
            QWidget *dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            caption = dialog->windowTitle();
            dialog->close();
        });
        const QPageLayout page(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF());
        preview(nullptr, QStringLiteral("打印预览"), QStringLiteral("paper"), page,
                [&](QPagedPaintDevice &device) {
                    ++drawn;
                    pageSize = device.pageLayout().pageSize().size(QPageSize::Millimeter);
                    QPainter(&device).drawText(QPointF(100, 100), QStringLiteral("试卷"));
                });
        QVERIFY(drawn > 0);
        QCOMPARE(caption, QStringLiteral("打印预览"));
        QCOMPARE(pageSize.toSize(), QSize(210, 297));
    }

    void installedFolderBesideTheProgram() {
        // An installed program looks in its library folder, found from its own folder; a folder
        // named in VELTARO_MODULE_DIR comes first.
        qputenv("VELTARO_MODULE_DIR", "/somewhere/else");
        const QStringList folders = PrintPreviewFolders();
        QCOMPARE(folders.size(), 3);
        QCOMPARE(folders.at(0), QStringLiteral("/somewhere/else"));
        QCOMPARE(folders.at(1), QCoreApplication::applicationDirPath());
        QVERIFY(folders.at(2).endsWith(QStringLiteral("/veltaro/modules")));
        QVERIFY(!folders.at(2).contains(QStringLiteral("/bin/")));
        qunsetenv("VELTARO_MODULE_DIR");
        QCOMPARE(PrintPreviewFolders(), folders.mid(1));
    }
};

QTEST_MAIN(TestPrintPreviewModule)
#include "tst_printpreviewmodule.moc"
