// Starts Veltaro on the program folder given as argument exactly as the program does, and reports
// when its main window is first drawn with the first unit's words loaded.
#include "ShownProbe.h"
#include "app/Program.h"
#include "common/Random.h"
#include "common/RecordingDialogs.h"
#include "context/EngineSound.h"
#include "context/ProgramContext.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    RecordingDialogs dialogs;
    Random random = Random::fromClock();
    EngineSound sound;
    auto program = Program::start(QString::fromLocal8Bit(argv[1]), dialogs, random, sound);
    if (!program)
        return 4;
    ProgramContext &context = program->context();
    new ShownProbe(program->mainWindow(), [&context] { return context.unit.hasWords(); });
    program->show();
    return app.exec();
}
