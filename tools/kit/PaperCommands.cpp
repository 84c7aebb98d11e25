#include "tools/kit/PaperCommands.h"

#include "content/ContentLayout.h"
#include "testpaper/PaperFile.h"
#include "testpaper/PaperLint.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A paper lives at <program>/Data/<edition>/ceshi/<book folder>/<name>.xml; its pictures and
// sounds are found from there.
struct PaperPlace {
    ContentLayout layout;
    QString bookFolder;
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
    return {ContentLayout(ContentPaths(program.absolutePath()), edition.dirName()), bookFolder};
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
        kit::printLine(QStringLiteral("item %1: %2").arg(problem.position).arg(problem.text));
    if (!problems.isEmpty())
        return kit::ExitFailure;
    kit::printLine(QStringLiteral("no problems in %1 items").arg(paper.items.size()));
    return kit::ExitOk;
}

} // namespace

QList<KitCommand> paperCommands() {
    return {
        {QStringLiteral("paper-key"), QStringLiteral("PAPER.xml"),
         QStringLiteral("prints the answer key of a test paper, one line per key line"), paperKey},
        {QStringLiteral("lint-paper"), QStringLiteral("PAPER.xml"),
         QStringLiteral("lists every problem of a test paper (blanks against answers, points, "
                        "columns, missing or outside media, unknown types); exits 1 when there is "
                        "one"),
         lintPaper},
    };
}
