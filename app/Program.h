#pragma once

#include "app/MainWindow.h"

#include <QString>
#include <memory>

class Dialogs;
class ProgramContext;
class ProgramSound;
class Random;
class RightClickFilter;

// The running program: the context, the main window and the windows created hidden at start.
class Program {
public:
    // Reads the settings of the content folder beside `programDir` and creates the windows.
    // On the start-up failure the failure box is shown and nothing is returned; the sound engine
    // is then left alone.
    static std::unique_ptr<Program> start(const QString &programDir, Dialogs &dialogs,
                                          Random &random, ProgramSound &sound);
    ~Program();

    ProgramContext &context() const { return *m_context; }
    Tfrm_Main *mainWindow() const { return m_main.get(); }
    const StartWindows &windows() const { return m_windows; }

    // Shows the main window maximised, centred for when it is restored.
    void show();

private:
    Program() = default;

    std::unique_ptr<ProgramContext> m_context;
    std::unique_ptr<RightClickFilter> m_rightClicks;
    std::unique_ptr<Tfrm_Main> m_main;
    StartWindows m_windows;
    std::vector<std::unique_ptr<QWidget>> m_ownedWindows;
};
