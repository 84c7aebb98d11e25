#include "app/Program.h"
#include "common/Dialogs.h"
#include "common/Random.h"
#include "context/EngineSound.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    MessageBoxDialogs dialogs;
    Random random = Random::fromClock();
    EngineSound sound;
    // The content folder `Data` stands beside the program file.
    const std::unique_ptr<Program> program =
        Program::start(QApplication::applicationDirPath(), dialogs, random, sound);
    if (!program)
        return 1;
    QObject::connect(program->mainWindow(), &Tfrm_Main::programEnding, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    program->show();
    return app.exec();
}
