/*
 * Command handlers of the kit for test papers and the mistakes book, plus the table paperCommands
 * that names them with their usage and help. Each handler checks its arguments, reads its input,
 * reports failures through kit::fail or kit::usage and returns an exit code. lint-paper and
 * print-paper find the paper's content layout and book folder from where the paper file sits.
 * print-mistakes locates the content from a root given on the command line and reads the learner's
 * paper records. Both print commands render into a PDF through WritePdfFile and treat zero pages
 * as failure.
 */
#include "tools/kit/PaperCommands.h"

#include "content/ContentLayout.h"
#include "content/MistakesBook.h"
#include "content/PaperRecords.h"
#include "printing/PdfFile.h"
#include "testpaper/MistakesBookWindow.h"
#include "testpaper/MistakesPrinting.h"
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
    // True only when the settings load and choose single-volume mode; it changes the title a paper
    // prints with.
    bool singleVolume = false;
};

// Walks up from the paper file: its folder is the book folder, two levels up is the edition
// folder, and two more levels up is the program folder, whose settings are then loaded. Settings
// that fail to load still give a layout, with singleVolume false.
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

// Needs exactly one argument; when the paper cannot be read, only the error is reported.
int paperKey(const QStringList &args) {
    if (args.size() != 1)
        return kit::usage(QStringLiteral("paper-key"), QStringLiteral("PAPER.xml"));
    const PaperRead paper = ReadPaper(args.first());
    if (!paper.ok)
        return kit::fail(UnreadablePaperText(args.first(), paper.error));
    for (const QString &line : AnswerKeyLines(paper.items))
        kit::printLine(line);
    return kit::ExitOk;
}

int lintPaper(const QStringList &args) {
    if (args.size() != 1)
        return kit::usage(QStringLiteral("lint-paper"), QStringLiteral("PAPER.xml"));
    const PaperRead paper = ReadPaper(args.first());
    if (!paper.ok)
        return kit::fail(UnreadablePaperText(args.first(), paper.error));
    const PaperPlace place = placeOf(args.first());
    const QList<PaperProblem> problems = LintPaper(paper, place.layout, place.bookFolder);
    for (const PaperProblem &problem : problems)
        kit::printLine(PaperProblemLine(problem));
    // Any problem makes the exit code a failure, so a caller can tell from the code alone. The
    // summary line is printed only when the list is empty.
    if (!problems.isEmpty())
        return kit::ExitFailure;
    kit::printLine(QStringLiteral("no problems in %1 items").arg(paper.items.size()));
    return kit::ExitOk;
}

int printPaper(const QStringList &args) {
    const QString usageText = QStringLiteral("PAPER.xml OUT.pdf [--size 1..5] [--compact | --key]");
    QStringList files = args;
    // For teachers: the paper two columns a page, or its answer key alone.
    const bool compact = files.removeAll(QStringLiteral("--compact")) > 0;
    // The flags are taken out wherever they stand, and giving one twice is the same as giving it
    // once.
    const bool key = files.removeAll(QStringLiteral("--key")) > 0;
    if (compact && key)
        return kit::fail(QStringLiteral("--compact and --key are two prints: give one"));
    // Without --size, a compact print uses CompactPrintSize and a full print uses the first menu
    // size; an explicit --size overrides both.
    int size = compact ? CompactPrintSize : PrintSizeOfChoice(1);
    const qsizetype option = files.indexOf(QStringLiteral("--size"));
    if (option >= 0) {
        bool number = false;
        const int choice = files.value(option + 1).toInt(&number);
        // A missing or non-numeric value, and any choice that PrintSizeOfChoice maps to 0, fail
        // here. So a trailing "--size" with nothing after it fails before the remove below.
        size = number ? PrintSizeOfChoice(choice) : 0;
        if (size == 0)
            return kit::fail(QStringLiteral("--size takes 1 to 5 (13, 11, 9, 15 or 18 points)"));
        // Drops the option and its value, which should leave just the paper path and the PDF path,
        // in that order.
        files.remove(option, 2);
    }
    if (files.size() != 2)
        return kit::usage(QStringLiteral("print-paper"), usageText);
    const QString paperPath = files.at(0);
    const QString pdfPath = files.at(1);
    const PaperRead paper = ReadPaper(paperPath);
    if (!paper.ok)
        return kit::fail(UnreadablePaperText(paperPath, paper.error));
    const PaperPlace place = placeOf(paperPath);
    KitDialogs dialogs;
    // Compact prints pass 2 columns and other prints pass 1; the copy is only built on the paper
    // branch, not for --key.
    PaperPrintCopy copy(size, dialogs, {&place.layout, place.bookFolder}, compact ? 2 : 1);
    // The title the paper window prints with, so both give the same pages.
    const QString title =
        PaperTitle(place.bookFolder, QFileInfo(paperPath).completeBaseName(), place.singleVolume);
    QString error;
    const PdfDocument info{PrintReportTitle(), QStringLiteral("veltaro-kit"), PaperPrintPage()};
    int pages = 0;
    // --key prints an answer-key sheet instead of the paper. Both branches take the page count
    // from WritePdfFile, where 0 means the write failed and error holds the reason.
    if (key) {
        const PrintSheet sheet = AnswerKeySheet(title, paper.items, size);
        pages = WritePdfFile(
            pdfPath, info,
            [&sheet](QPagedPaintDevice &device) { return sheet.print(device, PrintReportTitle()); },
            &error);
    } else {
        copy.build(title, paper.items);
        pages = WritePdfFile(
            pdfPath, info, [&copy](QPagedPaintDevice &device) { return copy.print(device); },
            &error);
    }
    if (pages == 0)
        return kit::fail(error);
    kit::printLine(QStringLiteral("printed %1 %2 at %3 points on %4 pages to %5")
                       .arg(paper.items.size())
                       .arg(key       ? QStringLiteral("items' answers")
                            : compact ? QStringLiteral("items in two columns")
                                      : QStringLiteral("items"))
                       .arg(size)
                       .arg(pages)
                       .arg(pdfPath));
    return kit::ExitOk;
}

// The learner's mistakes book of one volume, as the 错题本 window prints it.
int printMistakes(const QStringList &args) {
    if (args.size() != 3)
        return kit::usage(QStringLiteral("print-mistakes"), QStringLiteral("ROOT VOLUME OUT.pdf"));
    bool number = false;
    const int volume = args.at(1).toInt(&number);
    // VOLUME must parse as a number from 1 to VolumeCount.
    if (!number || volume < 1 || volume > VolumeCount)
        return kit::fail(
            QStringLiteral("VOLUME is 1 to %1, not \"%2\"").arg(VolumeCount).arg(args.at(1)));
    // Unlike placeOf, this command fails when the settings cannot be loaded, because the edition
    // code comes from them.
    const ContentPaths paths = ContentPaths::Locate(args.at(0));
    const SettingsLoad settings = LoadSettings(paths);
    if (!settings.ok)
        return kit::fail(settings.failure);
    const ContentLayout layout(paths, settings.settings.editionCode);
    const QString recordsPath = layout.paperRecordsFile();
    const PaperRecordsRead read = ReadPaperRecords(recordsPath);
    if (!read.ok)
        return kit::fail(QStringLiteral("cannot read the paper records %1: %2")
                             .arg(QDir::toNativeSeparators(recordsPath), read.error));
    // The volume number goes through BookNumber to name its book folder, and the papers are picked
    // from the records' mistakes for that book.
    const QString book = QStringLiteral("book%1").arg(BookNumber(volume));
    const QList<MistakePaper> papers = MistakesOfBook(MistakesBook(read.records), book);
    // The mistakes book always prints at the first menu size.
    const PrintSheet sheet = MistakesSheet(BookCaption(book), papers, PrintSizeOfChoice(1));
    QString error;
    const PdfDocument info{MistakesPrintTitle(), QStringLiteral("veltaro-kit"), PaperPrintPage()};
    const int pages = WritePdfFile(
        args.at(2), info,
        [&sheet](QPagedPaintDevice &device) { return sheet.print(device, MistakesPrintTitle()); },
        &error);
    if (pages == 0)
        return kit::fail(error);
    // The report counts the items of all the picked papers together.
    int items = 0;
    for (const MistakePaper &paper : papers)
        items += int(paper.items.size());
    kit::printLine(QStringLiteral("printed %1 mistakes of %2 papers of volume %3 on %4 pages to %5")
                       .arg(items)
                       .arg(papers.size())
                       .arg(volume)
                       .arg(pages)
                       .arg(args.at(2)));
    return kit::ExitOk;
}

} // namespace

// Each entry gives the command's name, its argument synopsis, its help text and its handler; the
// synopsis for print-paper matches the usage text its handler prints.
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
        {QStringLiteral("print-paper"),
         QStringLiteral("PAPER.xml OUT.pdf [--size 1..5] [--compact | --key]"),
         QStringLiteral("writes the print copy of a test paper to a PDF file (A4 landscape, empty "
                        "answers); --size picks the print menu's size 1 to 5, default 1 (13 pt); "
                        "--compact prints two columns a page at 11 pt (unless --size says), --key "
                        "the answer key "
                        "alone"),
         printPaper},
        {QStringLiteral("print-mistakes"), QStringLiteral("ROOT VOLUME OUT.pdf"),
         QStringLiteral(
             "writes the learner's mistakes book (错题本) of volume 1 to 5 to a PDF file: "
             "each item still wrong, the learner's last answer and the key"),
         printMistakes},
    };
}
