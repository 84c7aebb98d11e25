#include "app/Program.h"
#include "common/Dialogs.h"
#include "common/ProgramVersion.h"
#include "common/Random.h"
#include "context/EngineSound.h"

#include <QApplication>
#include <cstdio>
#include <cstring>

namespace {

// What `veltaro --help` prints: the interface is Chinese, and so is this.
const char HelpText[] =
    "用法：veltaro [--help] [--version]\n"
    "\n"
    "Veltaro：初中英语同步学习软件（单词、课文点读、练习、生词本、模拟试卷）。\n"
    "\n"
    "  --help      显示本说明后退出\n"
    "  --version   显示版本号后退出\n"
    "\n"
    "教材内容：程序文件旁边的 Data 文件夹；安装版使用 <安装前缀>/share/veltaro/Data。\n"
    "学习记录（单词的练习次数、答对次数和生词标记，以及 Set.ini）：\n"
    "  便携版保存在 Data 文件夹中；\n"
    "  安装版保存在 ~/.local/share/veltaro/Data（按 $XDG_DATA_HOME 设定），\n"
    "  备份这个文件夹即可备份全部学习记录。\n"
    "制作教材内容：veltaro-kit help\n";

} // namespace

namespace {

// Qt's own options, which QApplication takes from the command line; the first group takes a
// value after it.
bool IsQtOption(const char *argument, bool &takesValue) {
    static const char *const withValue[] = {"-platform",        "-platformpluginpath",
                                            "-platformtheme",   "-plugin",
                                            "-qwindowgeometry", "-qwindowicon",
                                            "-qwindowtitle",    "-display",
                                            "-geometry",        "-style",
                                            "-stylesheet",      "-session"};
    static const char *const alone[] = {"-reverse", "-widgetcount", "-nograb", "-dograb", "-sync"};
    for (const char *option : withValue) {
        if (std::strcmp(argument, option) == 0) {
            takesValue = true;
            return true;
        }
    }
    for (const char *option : alone) {
        if (std::strcmp(argument, option) == 0) {
            takesValue = false;
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char *argv[]) {
    // Answered before any window system is needed, so they work in a terminal without one; an
    // unknown argument too, which would otherwise be passed over silently.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("veltaro %s\n", ProgramVersion);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(HelpText, stdout);
            return 0;
        }
        bool takesValue = false;
        if (IsQtOption(argv[i], takesValue)) {
            i += takesValue ? 1 : 0;
            continue;
        }
        std::fprintf(stderr, "veltaro：不认识的参数“%s”\n\n", argv[i]);
        std::fputs(HelpText, stderr);
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QString::fromLatin1(ProgramVersion));
    // Ties the windows to the desktop entry, so that docks and task bars show its name and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.veltaro.Veltaro"));
    MessageBoxDialogs dialogs;
    Random random = Random::fromClock();
    EngineSound sound;
    // The content folder: `Data` beside the program file, or the shared data folder of an
    // installed program (ContentPaths::Locate decides, and where the records live).
    const std::unique_ptr<Program> program =
        Program::start(QApplication::applicationDirPath(), dialogs, random, sound);
    if (!program)
        return 1;
    QObject::connect(program->mainWindow(), &MainWindow::programEnding, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    program->show();
    return app.exec();
}
