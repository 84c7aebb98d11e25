// Test paper speed. A paper of 200 items of all fifteen types (generated here) is opened the way
// the test-paper menu opens it: time from creating the paper window to the sheet painted on
// screen (reading the file, building every item, the first paint). Then the sheet is scrolled
// through in steps of a screen's third, painting each step. Prints medians in milliseconds.
#include "RecordingSound.h"
#include "SampleContent.h"
#include "common/Random.h"
#include "common/RecordingDialogs.h"
#include "content/FieldCodec.h"
#include "context/ProgramContext.h"
#include "testpaper/PaperPrinting.h"
#include "testpaper/PaperSheet.h"
#include "testpaper/PaperWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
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

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid() || !WriteSampleContent(dir.path()))
        return 1;
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<shijuan>\n";
    for (int i = 0; i < ItemCount; ++i)
        xml += item(i);
    xml += "</shijuan>\n";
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
        auto *window = new Tfrm_shijuan(context);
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
        window->N8Click(PrintSizeOfChoice(1));
        prints.append(printing.nsecsElapsed() / 1e6);
        pages = PdfPages(pdf);

        QElapsedTimer submitting;
        submitting.start();
        window->btnkeyClick();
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
    std::printf("printing to PDF: %.0f ms for %d pages (median of %d; target < 3000 ms)\n",
                median(prints), pages, Runs);
    return 0;
}
