#pragma once

#include "app/MainWindow.h"

#include <QIcon>
#include <QString>
#include <memory>

class Dialogs;
class HelpKey;
class ProgramContext;
class ProgramSound;
class Random;
class RecordsLock;
class RightClickFilter;
class HeldKeyFilter;

// The program's icon in every size it ships, for its windows.
QIcon ProgramIcon();
// The PNG file of the program icon's picture of `size` pixels, in the resources.
QString ProgramIconFile(int size);

// The running program: the context, the main window and the windows created hidden at start.
class Program {
public:
    // Finds the content folder for `programDir` (ContentPaths::Locate: `Data` beside it, or the
    // shared data folder of an installed program with the learner's records in `recordsDir`,
    // by default ~/.local/share/veltaro), takes the records' lock, reads the settings and
    // creates the windows. On the start-up failure, or when another program holds the records,
    // its box is shown and nothing is returned; the sound engine is then left alone.
    static std::unique_ptr<Program> start(const QString &programDir, Dialogs &dialogs,
                                          Random &random, ProgramSound &sound,
                                          const QString &recordsDir = {});
    ~Program();

    ProgramContext &context() const { return *m_context; }
    MainWindow *mainWindow() const { return m_main.get(); }
    const StartWindows &windows() const { return m_windows; }
    HelpKey &help() const { return *m_help; }

    // Shows the main window maximised, centred for when it is restored.
    void show();

private:
    Program() = default;

    std::unique_ptr<RecordsLock> m_lock;
    std::unique_ptr<ProgramContext> m_context;
    std::unique_ptr<RightClickFilter> m_rightClicks;
    std::unique_ptr<HeldKeyFilter> m_heldKeys;
    std::unique_ptr<HelpKey> m_help;
    std::unique_ptr<MainWindow> m_main;
    StartWindows m_windows;
    std::vector<std::unique_ptr<QWidget>> m_ownedWindows;
};
