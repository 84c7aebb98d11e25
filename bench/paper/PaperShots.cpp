// Pictures of every paper of a content folder, opened the way the learner opens them: the
// program starts over the folder, the test-paper menu is built, and each entry is triggered in
// turn. Each paper is pictured at the window's size from top to bottom, a screen at a time;
// message boxes the papers raise are listed. For looking at the layout of the sheet.
#include "RecordingSound.h"
#include "app/Program.h"
#include "common/Random.h"
#include "common/RecordingDialogs.h"
#include "testpaper/PaperPrinting.h"
#include "testpaper/PaperSheet.h"
#include "testpaper/PaperWindow.h"

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <cstdio>

namespace {

// Boxes are recorded as for the other pictures, but a print preview is the real one, pictured
// at the window's size once it has drawn its pages, and then closed.
class PreviewPictureDialogs : public RecordingDialogs {
public:
    QString pictureFile;
    QSize size;

    void printPreview(QWidget *parent, const QString &caption, const QString &documentName,
                      const QPageLayout &page,
                      const std::function<void(QPagedPaintDevice &)> &paint) override {
        RecordingDialogs::printPreview(parent, caption, documentName, page, paint);
        if (pictureFile.isEmpty())
            return;
        QTimer::singleShot(2000, [this] {
            if (QWidget *preview = QApplication::activeModalWidget()) {
                preview->resize(size);
                QApplication::processEvents();
                preview->grab().save(pictureFile);
                std::printf("print preview \"%s\": %s\n", qPrintable(preview->windowTitle()),
                            qPrintable(pictureFile));
                preview->close();
            }
        });
        MessageBoxDialogs().printPreview(parent, caption, documentName, page, paint);
    }
};

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("program-dir"), QStringLiteral("folder holding Data"),
                      QStringLiteral("dir")});
    parser.addOption(
        {QStringLiteral("out"), QStringLiteral("folder for the pictures"), QStringLiteral("dir")});
    parser.addOption({QStringLiteral("size"), QStringLiteral("window size"), QStringLiteral("WxH"),
                      QStringLiteral("1366x768")});
    parser.addOption(
        {QStringLiteral("submit"), QStringLiteral("submit each paper untouched first")});
    parser.addOption({QStringLiteral("print-preview"),
                      QStringLiteral("also picture the print preview of each paper at a size "
                                     "(1 to 5 as in the print menu)"),
                      QStringLiteral("size")});
    parser.process(app);
    const bool submit = parser.isSet(QStringLiteral("submit"));
    const QString out = parser.value(QStringLiteral("out"));
    QDir().mkpath(out);
    const QStringList size = parser.value(QStringLiteral("size")).split(u'x');

    PreviewPictureDialogs dialogs;
    dialogs.size = QSize(size.value(0).toInt(), size.value(1).toInt());
    const int printChoice = parser.value(QStringLiteral("print-preview")).toInt();
    Random random(1);
    RecordingSound sound;
    const std::unique_ptr<Program> program =
        Program::start(parser.value(QStringLiteral("program-dir")), dialogs, random, sound);
    if (!program)
        return 1;
    MainWindow *main = program->mainWindow();
    main->resize(size.value(0).toInt(), size.value(1).toInt());
    main->show();
    QApplication::processEvents();
    main->buildPaperMenu();

    QList<QAction *> papers;
    for (QAction *entry : main->paperMenu()->actions()) {
        if (entry->menu())
            papers += entry->menu()->actions();
        else
            papers.append(entry);
    }
    int index = 0;
    for (QAction *paper : std::as_const(papers)) {
        ++index;
        dialogs.shown.clear();
        paper->trigger();
        QApplication::processEvents();
        PaperWindow *window = main->paperWindow();
        if (!window || !window->builder()) {
            std::printf("%s: not opened\n", qPrintable(paper->text()));
            continue;
        }
        if (submit)
            window->submit();
        QScrollBar *bar = window->paperArea()->verticalScrollBar();
        const int step = window->paperArea()->viewport()->height() - 60;
        int page = 0;
        for (int value = 0;; value += step) {
            bar->setValue(value);
            QApplication::processEvents();
            const QString file = QStringLiteral("%1/paper%2-%3.png")
                                     .arg(out)
                                     .arg(index)
                                     .arg(++page, 2, 10, QLatin1Char('0'));
            main->grab().save(file);
            if (value >= bar->maximum())
                break;
        }
        if (printChoice > 0) {
            dialogs.pictureFile = QStringLiteral("%1/paper%2-preview.png").arg(out).arg(index);
            window->printPreview(PrintSizeOfChoice(printChoice));
            dialogs.pictureFile.clear();
        }
        std::printf("%s: %d items, %d answer controls, %d pictures, sheet %dx%d\n",
                    qPrintable(paper->text()), window->builder()->itemCount(),
                    int(window->builder()->answerControls().size()), page, window->sheet()->width(),
                    window->sheet()->height());
        // What reaches past the paper's right edge, so a wide sheet can be told from a fault.
        const int paperWidth = window->paperArea()->viewport()->width();
        for (QWidget *child :
             window->sheet()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (child->isVisible() && child->geometry().right() > paperWidth)
                std::printf("  wide: %s %s at x %d, %d wide\n", child->metaObject()->className(),
                            qPrintable(child->objectName()), child->x(), child->width());
        }
        for (const RecordingDialogs::Shown &box : std::as_const(dialogs.shown))
            std::printf("  box: %s: %s\n", qPrintable(box.title), qPrintable(box.text));
        window->close();
        QApplication::processEvents();
    }
    return 0;
}
