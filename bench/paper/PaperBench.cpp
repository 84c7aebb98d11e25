// Test paper speed. A paper of 200 items of all fifteen types (generated here) is opened the way
// the test-paper menu opens it: time from creating the paper window to the sheet painted on
// screen (reading the file, building every item, the first paint). Then the sheet is scrolled
// through in steps of a screen's third, painting each step. Prints medians in milliseconds.
// Then: the print preview of the largest demo paper as the learner opens it (a high-resolution
// printer, the preview dialog shown), with the process's peak memory; the PDF of the 200-item
// paper; and building papers of 1,000 to 20,000 items, which must grow in step with their size.
#include "RecordingSound.h"
#include "SampleContent.h"
#include "app/FontSubstitutions.h"
#include "common/InstalledFont.h"
#include "common/Random.h"
#include "common/RecordingDialogs.h"
#include "content/FieldCodec.h"
#include "context/ProgramContext.h"
#include "testpaper/PaperPrintCopy.h"
#include "testpaper/PaperPrinting.h"
#include "testpaper/PaperSheet.h"
#include "testpaper/PaperWindow.h"
#include "tools/kit/DemoBuilder.h"

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int ItemCount = 200;
constexpr int Runs = 5;

QByteArray attribute(const char *name, const QString &value) {
    const QString stored = qstrcmp(name, "item13") == 0 ? value : EncodeField(value);
    return QByteArray(" ") + name + "=\"" +
           stored.toHtmlEscaped().replace(QStringLiteral("\n"), QStringLiteral("&#10;")).toUtf8() +
           '"';
}

// Item i of the generated paper: the fifteen types in turn, with texts long enough to wrap.
QByteArray item(int i) {
    const int type = i % 15 + 1;
    const QString n = QString::number(i + 1);
    QByteArray xml = "  <ti" + attribute("ty", QString::number(type));
    auto add = [&xml](const char *name, const QString &value) {
        xml += attribute(name, value);
    };
    const QString sentence =
        QStringLiteral("Question %1: read the sentence carefully and think about every word "
                       "before you answer, because some words look alike.")
            .arg(n);
    add("bt", n + QStringLiteral(". 根据要求完成下列题目，注意书写规范。"));
    add("item13", QStringLiteral("1"));
    add("jiexi", QStringLiteral("本题考查基础知识。"));
    switch (type) {
    case 1:
    case 11:
        add("item1", sentence + QStringLiteral(" My (  ) is Amy and I am (  ) years old."));
        add("item2", QStringLiteral("name|twelve"));
        break;
    case 2:
    case 12:
        add("item1", sentence + QStringLiteral("\nI have ﹏_ pencils and ﹏_ books."));
        add("item2", QStringLiteral("three|four"));
        break;
    case 3:
        add("item1", sentence);
        add("item2", QStringLiteral("apple"));
        add("item3", QStringLiteral("banana"));
        add("item4", QStringLiteral("orange juice and bread"));
        add("item5", QStringLiteral("milk"));
        add("item6", QStringLiteral("C"));
        add("item7", QString::number(i % 4 + 1));
        break;
    case 4:
    case 5:
        add("item1", sentence);
        for (int o = 2; o <= 6; ++o)
            add(QByteArray("item" + QByteArray::number(o)).constData(),
                QStringLiteral("option %1").arg(o - 1));
        add("item8", QStringLiteral("13"));
        break;
    case 6:
        for (int e = 1; e <= 6; ++e)
            add(QByteArray("item" + QByteArray::number(e)).constData(),
                e % 2 ? QStringLiteral("word %1").arg(e) : QStringLiteral("词语%1").arg(e));
        add("item9", QStringLiteral("142536"));
        break;
    case 7:
        add("item1", QStringLiteral("She "));
        add("item2", QStringLiteral("is"));
        add("item3", QStringLiteral("are"));
        add("item4", QStringLiteral(" a student and they "));
        add("item5", QStringLiteral("is"));
        add("item6", QStringLiteral("are"));
        add("item7", QStringLiteral(" teachers."));
        add("item8", QStringLiteral("14"));
        break;
    case 8:
        add("item1", sentence + QStringLiteral(" The sun is hot. (     ) Fish can fly. (     )"));
        add("item2", QStringLiteral("√|×"));
        break;
    case 9:
        add("item1", sentence);
        add("item2", i % 2 ? QStringLiteral("作文") : QStringLiteral("I like apples."));
        break;
    case 10:
    case 14:
        add("item1", sentence + u' ' + sentence + u' ' + sentence);
        add("item2", QStringLiteral("carefully|every word"));
        break;
    case 13:
        add("item1", QStringLiteral("认真读题，仔细作答。"));
        break;
    case 15:
        add("item1", sentence + QStringLiteral(" I _______ to school and _______ home."));
        add("item2", QStringLiteral("go|come"));
        break;
    }
    return xml + "/>\n";
}

// The paper XML of `count` generated items.
QByteArray PaperXml(int count) {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<shijuan>\n";
    for (int i = 0; i < count; ++i)
        xml += item(i);
    return xml + "</shijuan>\n";
}

// The process's peak resident memory so far, in MB.
double PeakMemoryMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

// The real print preview, shown without its modal loop: the time to its first painted page.
class PreviewDialogs : public RecordingDialogs {
public:
    double shownMs = 0;
    int pages = 0;
    void printPreview(QWidget *parent, const QString &caption, const QString &documentName,
                      const QPageLayout &page,
                      const std::function<void(QPagedPaintDevice &)> &paint) override {
        QElapsedTimer timer;
        timer.start();
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(documentName);
        printer.setPageLayout(page);
        QPrintPreviewDialog preview(&printer, parent);
        preview.setWindowTitle(caption);
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                         [&paint](QPrinter *target) { paint(*target); });
        preview.resize(1366, 768);
        preview.show();
        QApplication::processEvents();
        preview.repaint();
        QApplication::processEvents();
        shownMs = timer.nsecsElapsed() / 1e6;
        if (auto *widget = preview.findChild<QPrintPreviewWidget *>())
            pages = widget->pageCount();
        preview.close();
    }
};

// The page count of a PDF file from its page objects.
int PdfPages(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = file.readAll();
    return int(bytes.count("/Type /Page") - bytes.count("/Type /Pages"));
}

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

// Reads, builds and paints the sheet of a generated paper of `count` items, and prints the time.
void MeasureBuilding(int count, Dialogs &dialogs) {
    const PaperRead paper = ReadPaperFromBytes(PaperXml(count));
    QElapsedTimer building;
    building.start();
    QScrollArea area;
    auto *sheet = new QWidget;
    sheet->resize(1300, 1000);
    area.setWidget(sheet);
    area.resize(1366, 768);
    area.show();
    PaperSheet::Media media;
    PaperSheet builder(sheet, PaperStyle(), dialogs, media, 1300);
    const int bottom = builder.build(paper.items, 150);
    sheet->resize(1300, bottom);
    area.repaint();
    QApplication::processEvents();
    std::printf("building a paper of %d items on a shown sheet, shaped: %.0f ms (%.2f ms an item; "
                "target for 5,000: < 2000 ms)\n",
                count, building.nsecsElapsed() / 1e6, building.nsecsElapsed() / 1e6 / count);
}

// Shows a passage of a million characters on a sheet: built, first painted, and painted again
// at its end, which is what the learner waits for.
void MeasureHugeStemOnScreen(Dialogs &dialogs) {
    QString stem;
    for (int i = 0; stem.size() < 1000000; ++i)
        stem += QStringLiteral("Word%1 ").arg(i);
    PaperItem item;
    item.type = PaperType::ReadingPassage;
    item.attributes.insert(QStringLiteral("bt"), QStringLiteral("Huge passage"));
    item.attributes.insert(QStringLiteral("item1"), stem);
    QElapsedTimer building;
    building.start();
    QScrollArea area;
    auto *sheet = new QWidget;
    sheet->resize(1000, 1000);
    area.setWidget(sheet);
    area.resize(1024, 600);
    area.show();
    PaperSheet::Media media;
    PaperSheet builder(sheet, PaperStyle(), dialogs, media, 1000);
    const int bottom = builder.build({item}, 150);
    sheet->resize(1000, bottom);
    area.repaint();
    QApplication::processEvents();
    const double shownMs = building.nsecsElapsed() / 1e6;
    QElapsedTimer scrolling;
    scrolling.start();
    area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
    area.repaint();
    QApplication::processEvents();
    std::printf("a passage of %lld characters on screen: built and shown in %.0f ms (sheet %d px "
                "high), its end painted in %.1f ms; peak memory %.0f MB\n",
                qlonglong(stem.size()), shownMs, bottom, scrolling.nsecsElapsed() / 1e6,
                PeakMemoryMb());
}

// Prints a paper whose one passage holds a million characters to PDF, as print-paper does.
void MeasureHugeStem(const QString &folder) {
    QString stem;
    for (int i = 0; stem.size() < 1000000; ++i)
        stem += QStringLiteral("Word%1 ").arg(i);
    PaperItem item;
    item.type = PaperType::ReadingPassage;
    item.attributes.insert(QStringLiteral("bt"), QStringLiteral("Huge passage"));
    item.attributes.insert(QStringLiteral("item1"), stem);
    QElapsedTimer printing;
    printing.start();
    RecordingDialogs quiet;
    PaperPrintCopy copy(PrintSizeOfChoice(1), quiet, {});
    copy.build(QStringLiteral("Huge"), {item});
    int pages = 0;
    {
        QPdfWriter pdf(folder + QStringLiteral("/huge.pdf"));
        pdf.setPageLayout(PaperPrintPage());
        pages = copy.print(pdf);
    }
    std::printf("printing a passage of %lld characters to PDF: %.0f ms, %d pages; peak memory "
                "%.0f MB\n",
                qlonglong(stem.size()), printing.nsecsElapsed() / 1e6, pages, PeakMemoryMb());
}

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    // The fonts the program itself uses: the paper's Windows font names mapped onto the
    // installed CJK faces, and the interface face. Without them every Chinese character of a
    // paper is looked up in the fallback fonts, which the learner never pays for.
    InstallFontSubstitutions();
    QFont interfaceFont = QApplication::font();
    interfaceFont.setFamily(InstalledFamily(QStringLiteral("微软雅黑")));
    QApplication::setFont(interfaceFont);
    // --items N measures only the building of a paper of N items.
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() == 3 && arguments.at(1) == QStringLiteral("--items")) {
        RecordingDialogs quiet;
        MeasureBuilding(std::max(1, arguments.at(2).toInt()), quiet);
        return 0;
    }
    QTemporaryDir dir;
    if (!dir.isValid() || !WriteSampleContent(dir.path()))
        return 1;
    const QByteArray xml = PaperXml(ItemCount);
    QFile file(dir.path() + QStringLiteral("/Data/RJ/ceshi/book13/bench.xml"));
    if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size())
        return 1;
    file.close();

    RecordingDialogs dialogs;
    RecordingSound sound;
    Random random(1);
    ProgramContext context(dir.path(), Settings(), dialogs, random, sound);

    QList<double> open;
    QList<double> scrollSteps;
    QList<double> submits;
    QList<double> prints;
    int pages = 0;
    int items = 0;
    int sheetHeight = 0;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        auto *window = new PaperWindow(context);
        window->setPaper(QStringLiteral("bench"), QStringLiteral("book13"));
        window->resize(1366, 768);
        window->show();
        window->repaint();
        QApplication::processEvents();
        open.append(timer.nsecsElapsed() / 1e6);
        if (!window->builder())
            return 1;
        items = window->builder()->itemCount();
        sheetHeight = window->sheet()->height();

        QScrollBar *bar = window->paperArea()->verticalScrollBar();
        const int step = std::max(1, window->paperArea()->viewport()->height() / 3);
        for (int value = 0; value <= bar->maximum(); value += step) {
            QElapsedTimer frame;
            frame.start();
            bar->setValue(value);
            window->paperArea()->viewport()->repaint();
            scrollSteps.append(frame.nsecsElapsed() / 1e6);
        }

        // Printing reads the file again and lays out the print copy; the PDF stands in for the
        // printer the preview would send it to.
        const QString pdf = dir.filePath(QStringLiteral("bench.pdf"));
        dialogs.printPreviewPdf = pdf;
        QElapsedTimer printing;
        printing.start();
        window->printPreview(PrintSizeOfChoice(1));
        prints.append(printing.nsecsElapsed() / 1e6);
        pages = PdfPages(pdf);

        QElapsedTimer submitting;
        submitting.start();
        window->submit();
        submits.append(submitting.nsecsElapsed() / 1e6);
        delete window;
    }
    std::printf("paper of %d items (sheet %d px high): read, built and shown in %.1f ms (median "
                "of %d; target < 300 ms)\n",
                items, sheetHeight, median(open), Runs);
    std::printf("scrolling: %.2f ms per step painted (median of %lld steps; %.2f ms worst)\n",
                median(scrollSteps), qlonglong(scrollSteps.size()),
                *std::max_element(scrollSteps.cbegin(), scrollSteps.cend()));
    std::printf("submitting: %.1f ms for judging, marks and score (median of %d; target < 50 ms)\n",
                median(submits), Runs);
    std::printf("printing to PDF: %.0f ms for %d pages, %.1f MB (median of %d; target < 3000 ms)\n",
                median(prints), pages,
                QFileInfo(dir.filePath(QStringLiteral("bench.pdf"))).size() / 1e6, Runs);

    // The largest paper of the demo edition, previewed at the default and the large size.
    QTemporaryDir demo;
    DemoSources sources;
    QStringList errors;
    DemoBuildOptions options;
    options.speech = false;
    if (!LoadDemoSources(QStringLiteral(VELTARO_DEMO_SOURCES), sources, errors) ||
        !BuildDemo(sources, demo.path(), options, errors)) {
        std::printf("the demo edition could not be built: %s\n", qPrintable(errors.join(u' ')));
        return 1;
    }
    QFileInfo largest;
    QDirIterator papers(demo.path() + QStringLiteral("/Data/RJ/ceshi"), {QStringLiteral("*.xml")},
                        QDir::Files, QDirIterator::Subdirectories);
    while (papers.hasNext()) {
        const QFileInfo paper(papers.next());
        if (paper.size() > largest.size())
            largest = paper;
    }
    PreviewDialogs previews;
    ProgramContext demoContext(demo.path(), Settings(), previews, random, sound);
    for (const int choice : {1, 5}) {
        auto *window = new PaperWindow(demoContext);
        window->setPaper(largest.completeBaseName(), largest.dir().dirName());
        window->resize(1366, 768);
        window->show();
        QApplication::processEvents();
        QElapsedTimer previewing;
        previewing.start();
        window->printPreview(PrintSizeOfChoice(choice));
        std::printf("print preview of the largest demo paper (%s, %d items) at %d points: shown in "
                    "%.0f ms, %d pages; peak memory %.0f MB (targets < 2000 ms, < 300 MB)\n",
                    qPrintable(largest.completeBaseName()),
                    window->builder() ? window->builder()->itemCount() : 0,
                    PrintSizeOfChoice(choice), previewing.nsecsElapsed() / 1e6, previews.pages,
                    PeakMemoryMb());
        delete window;
    }

    MeasureHugeStem(dir.path());
    MeasureHugeStemOnScreen(dialogs);

    // Building grows in step with the paper: the sheet of each paper read, built and painted.
    for (const int count : {1000, 5000, 20000})
        MeasureBuilding(count, dialogs);
    return 0;
}
