#include "common/ProgramVersion.h"
#include "tools/kit/ContentCommands.h"
#include "tools/kit/DemoCommands.h"
#include "tools/kit/KitCommand.h"
#include "tools/kit/LessonCommands.h"
#include "tools/kit/PaperCommands.h"
#include "tools/kit/RecordsCommands.h"
#include "tools/kit/SoundCommands.h"
#include "tools/kit/WordbookCommands.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

namespace {

QList<KitCommand> allCommands() {
    QList<KitCommand> commands;
    commands += contentCommands();
    commands += soundCommands();
    commands += paperCommands();
    commands += lessonCommands();
    commands += demoCommands();
    commands += recordsCommands();
    commands += wordbookCommands();
    return commands;
}

void printHelp(const QList<KitCommand> &commands) {
    kit::printLine(QStringLiteral("veltaro-kit: the Veltaro content author's tool\n\ncommands:"));
    for (const KitCommand &command : commands) {
        kit::printLine(QStringLiteral("  %1 %2").arg(command.name, command.arguments));
        kit::printLine(QStringLiteral("      %1").arg(command.summary));
    }
    kit::printLine(QStringLiteral("  --version\n      print the version and exit"));
}

} // namespace

int main(int argc, char *argv[]) {
    // Pictures are drawn with fonts and print copies are laid out with widgets, which need an
    // application; the tool never shows a window, so it needs no display either.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("veltaro-kit %s\n", ProgramVersion);
        return kit::ExitOk;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Without a desktop session (a build, a terminal over ssh) Qt would warn that it has no
    // runtime folder; the kit gets a private one for its run instead.
    std::unique_ptr<QTemporaryDir> runtimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        runtimeDir = std::make_unique<QTemporaryDir>();
        if (runtimeDir->isValid())
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir->path()));
    }
    QApplication app(argc, argv);
    const QList<KitCommand> commands = allCommands();
    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty() || arguments.first() == u"help" || arguments.first() == u"--help") {
        printHelp(commands);
        return arguments.isEmpty() ? kit::ExitUsage : kit::ExitOk;
    }
    const QString name = arguments.takeFirst();
    for (const KitCommand &command : commands) {
        if (command.name == name)
            return command.run(arguments);
    }
    kit::fail(QStringLiteral("unknown command \"%1\" (veltaro-kit help lists them)").arg(name));
    return kit::ExitUsage;
}
