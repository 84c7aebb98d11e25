#include "tools/kit/PaperCommands.h"

#include "content/ContentLayout.h"
#include "printing/PdfFile.h"
#include "testpaper/PaperFile.h"
#include "testpaper/PaperLint.h"
#include "testpaper/PaperPrintCopy.h"
#include "testpaper/PaperPrinting.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A paper lives at <program>/Data/<edition>/ceshi/<book folder>/<name>.xml; its pictures and
// sounds are found from there.
struct PaperPlace {
    ContentLayout layout;
    QString bookFolder;
    bool singleVolume = false;
};

PaperPlace placeOf(const QString &paperPath) {
    QDir book = QFileInfo(paperPath).absoluteDir();
    const QString bookFolder = book.dirName();
    QDir edition = book;
    edition.cdUp(); // ceshi
    edition.cdUp();
    QDir program = edition;
    program.cdUp(); // Data
    program.cdUp();
    const ContentPaths paths(program.absolutePath());
    const SettingsLoad settings = LoadSettings(paths);
    return {ContentLayout(paths, edition.dirName()), bookFolder,
            settings.ok && settings.settings.singleVolumeMode()};
}

int paperKey(const QStringList &args) {
    if (args.size() != 1)
        return kit::usage(QStringLiteral("paper-key"), QStringLiteral("PAPER.xml"));
    const PaperRead paper = ReadPaper(args.first());
    if (!paper.ok)
        return kit::fail(
            QStringLiteral("cannot read the paper %1: %2").arg(args.first(), paper.error));
    for (const QString &line : AnswerKeyLines(paper.items))
        kit::printLine(line);
    return kit::ExitOk;
}

int lintPaper(const QStringList &args) {
    if (args.size() != 1)
        return kit::usage(QStringLiteral("lint-paper"), QStringLiteral("PAPER.xml"));
    const PaperRead paper = ReadPaper(args.first());
    if (!paper.ok)
        return kit::fail(
            QStringLiteral("cannot read the paper %1: %2").arg(args.first(), paper.error));
    const PaperPlace place = placeOf(args.first());
    const QList<PaperProblem> problems = LintPaper(paper, place.layout, place.bookFolder);
    for (const PaperProblem &problem : problems)
        kit::printLine(PaperProblemLine(problem));
    if (!problems.isEmpty())
        return kit::ExitFailure;
    kit::printLine(QStringLiteral("no problems in %1 items").arg(paper.items.size()));
    return kit::ExitOk;
}

int printPaper(const QStringList &args) {
    const QString usageText = QStringLiteral("PAPER.xml OUT.pdf [--size 1..5]");
    QStringList files = args;
    int size = PrintSizeOfChoice(1);
    const qsizetype option = files.indexOf(QStringLiteral("--size"));
    if (option >= 0) {
        bool number = false;
        const int choice = files.value(option + 1).toInt(&number);
        size = number ? PrintSizeOfChoice(choice) : 0;
        if (size == 0)
            return kit::fail(QStringLiteral("--size takes 1 to 5 (13, 11, 9, 15 or 18 points)"));
        files.remove(option, 2);
    }
    if (files.size() != 2)
        return kit::usage(QStringLiteral("print-paper"), usageText);
    const QString paperPath = files.at(0);
    const QString pdfPath = files.at(1);
    const PaperRead paper = ReadPaper(paperPath);
    if (!paper.ok)
        return kit::fail(
            QStringLiteral("cannot read the paper %1: %2").arg(paperPath, paper.error));
    const PaperPlace place = placeOf(paperPath);
    KitDialogs dialogs;
    PaperPrintCopy copy(size, dialogs, {&place.layout, place.bookFolder});
    // The title the paper window prints with, so both give the same pages.
    copy.build(
        PaperTitle(place.bookFolder, QFileInfo(paperPath).completeBaseName(), place.singleVolume),
        paper.items);
    QString error;
    const int pages = WritePdfFile(
        pdfPath, {PrintReportTitle(), QStringLiteral("veltaro-kit"), PaperPrintPage()},
        [&copy](QPagedPaintDevice &device) { return copy.print(device); }, &error);
    if (pages == 0)
        return kit::fail(error);
    kit::printLine(QStringLiteral("printed %1 items at %2 points on %3 pages to %4")
                       .arg(paper.items.size())
                       .arg(size)
                       .arg(pages)
                       .arg(pdfPath));
    return kit::ExitOk;
}

} // namespace

QList<KitCommand> paperCommands() {
    return {
        {QStringLiteral("paper-key"), QStringLiteral("PAPER.xml"),
         QStringLiteral("prints the answer key of a test paper, one line per key line"), paperKey},
        {QStringLiteral("lint-paper"), QStringLiteral("PAPER.xml"),
         QStringLiteral(
             "lists every problem of a test paper (blanks against answers, points, "
             "columns, missing or outside media, unknown types, points that do not add up to "
             "100); exits 1 when there is one"),
         lintPaper},
        {QStringLiteral("print-paper"), QStringLiteral("PAPER.xml OUT.pdf [--size 1..5]"),
         QStringLiteral("writes the print copy of a test paper to a PDF file (A4 landscape, empty "
                        "answers); --size picks the print menu's size 1 to 5, default 1 (13 pt)"),
         printPaper},
    };
}
