/*
 * Implements the build-demo and check commands of the kit and hands them out through demoCommands,
 * each as a name, a usage text, a description and a handler. build-demo reads its arguments, loads
 * the sources with LoadDemoSources and refuses an existing Data folder. It then builds into a
 * hidden staging folder under OUTDIR and renames that folder's Data into place only after
 * BuildDemo succeeds. check runs CheckContent on a folder, prints every problem, and fails only
 * when some problem is not a warning.
 */
#include "tools/kit/DemoCommands.h"

#include "content/ContentPaths.h"
#include "tools/kit/ContentChecker.h"
#include "tools/kit/DemoBuilder.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The demo sources are compiled into the kit; --sources reads an edited copy instead.
const QString BuiltInSources = QStringLiteral(":/demo");

int buildDemo(const QStringList &args) {
    QString output;
    QString sourceFolder = BuiltInSources;
    DemoBuildOptions options;
    bool argumentsOk = true;
    // Arguments may come in any order. The first argument without a leading dash becomes OUTDIR. A
    // second positional argument, an unknown option, or "--sources" as the last argument makes the
    // arguments bad; "out --sources", for example, ends in usage.
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == u"--sources" && i + 1 < args.size())
            sourceFolder = args[++i];
        else if (args[i] == u"--no-speech")
            options.speech = false;
        else if (output.isEmpty() && !args[i].startsWith(u'-'))
            output = args[i];
        else
            argumentsOk = false;
    }
    if (output.isEmpty() || !argumentsOk)
        return kit::usage(QStringLiteral("build-demo"),
                          QStringLiteral("OUTDIR [--sources FOLDER] [--no-speech]"));
    DemoSources sources;
    QStringList errors;
    // Every load error is printed, one per line, before exiting, so all faults of all source files
    // show up together.
    if (!LoadDemoSources(sourceFolder, sources, errors)) {
        for (const QString &error : errors)
            kit::fail(error);
        return kit::ExitFailure;
    }
    // An existing Data folder may hold a learner's study records: never build over it.
    const QString target = ContentPaths(output).resolve(QStringLiteral("Data"));
    if (QFileInfo::exists(target))
        return kit::fail(
            QStringLiteral("%1 already exists; remove it or choose another folder").arg(target));
    // The edition is built aside and moved into place only when complete, so a failed or
    // interrupted build never leaves a half-made Data folder that looks finished.
    const QString staging = QDir(output).absoluteFilePath(QStringLiteral(".veltaro-demo-building"));
    // Clears any staging folder left by an earlier interrupted run, so its files cannot mix into
    // this build.
    QDir(staging).removeRecursively();
    kit::printLine(QStringLiteral("building the demo edition into %1")
                       .arg(QDir(output).absoluteFilePath(QStringLiteral("Data"))));
    options.progress = [](const QString &line) {
        kit::printLine(QStringLiteral("  ") + line);
    };
    // The progress lines of the build are indented by two spaces under the heading line above.
    if (!BuildDemo(sources, staging, options, errors)) {
        for (const QString &error : errors)
            kit::fail(error);
        QDir(staging).removeRecursively();
        return kit::ExitFailure;
    }
    // The staging folder sits inside OUTDIR, so the finished tree reaches OUTDIR/Data by a rename
    // in the same folder rather than by copying.
    if (!QDir().rename(staging + QStringLiteral("/Data"),
                       QDir(output).absoluteFilePath(QStringLiteral("Data"))))
        return kit::fail(QStringLiteral("cannot move the built Data folder into %1").arg(output));
    QDir(staging).removeRecursively();
    return kit::ExitOk;
}

int check(const QStringList &args) {
    if (args.size() != 1)
        return kit::usage(QStringLiteral("check"), QStringLiteral("ROOT"));
    if (!QFileInfo(args[0]).isDir())
        return kit::fail(QStringLiteral("%1 is not a folder").arg(args[0]));
    // A folder argument is required; CheckContent itself looks for ROOT/Data, as the command's
    // description says.
    const QList<ContentProblem> problems = CheckContent(args[0]);
    qsizetype warnings = 0;
    for (const ContentProblem &problem : problems) {
        kit::printLine(kit::field(problem.toString(), kit::FieldLimit * 3));
        // The warning flag adds 0 or 1. With 5 problems of which 2 are warnings, the command fails
        // with "3 problems".
        warnings += problem.warning;
    }
    // Warnings alone leave the content usable.
    if (problems.size() > warnings)
        return kit::fail(QStringLiteral("%1 problems").arg(problems.size() - warnings));
    // Reached only when every problem is a warning, e.g. "no problems found, 2 warnings".
    kit::printLine(warnings ? QStringLiteral("no problems found, %1 warnings").arg(warnings)
                            : QStringLiteral("no problems found"));
    return kit::ExitOk;
}

} // namespace

// The usage text of build-demo here matches the one that buildDemo passes to kit::usage.
QList<KitCommand> demoCommands() {
    return {
        {QStringLiteral("build-demo"), QStringLiteral("OUTDIR [--sources FOLDER] [--no-speech]"),
         QStringLiteral("build the demo edition's Data folder into OUTDIR"), buildDemo},
        {QStringLiteral("check"), QStringLiteral("ROOT"),
         QStringLiteral("check the content folder ROOT/Data and list every problem with its file"),
         check},
    };
}
