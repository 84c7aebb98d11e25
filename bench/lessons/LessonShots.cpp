// Pictures of the click-to-read viewer for looking at its layout, on a content folder:
//   veltaro-lesson-shots --program-dir DIR --out FOLDER [--page NAME]
// Saves the screen with the contents page, a lesson page with a sentence's bubble, a sized
// translation's bubble, the page zoomed to 150 %, the interpretation panel, and the window with
// a border. Run it on a real screen (or under Xvfb) of the size to look at.
#include "RecordingSound.h"
#include "common/Random.h"
#include "common/RecordingDialogs.h"
#include "context/ProgramContext.h"
#include "lessons/LessonBook.h"
#include "lessons/LessonClickWindow.h"
#include "sound/SoundPlayback.h"

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QEnterEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <cstdio>

namespace {

void save(const QString &folder, const QString &name) {
    QTest::qWait(400);
    const QString path = folder + u'/' + name + QStringLiteral(".png");
    QGuiApplication::primaryScreen()->grabWindow(0).save(path);
    std::printf("%s\n", qPrintable(path));
}

// The first region of the page whose type is `type`.
int firstRegion(const LessonBook &book, RegionType type) {
    for (const LessonRegion &region : book.regions())
        if (region.type == type)
            return region.number;
    return 0;
}

void hover(LessonClickWindow *viewer, int number) {
    if (number > 0)
        viewer->regionEntered(number);
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Veltaro"));
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("program-dir"), QStringLiteral("folder holding Data"),
                      QStringLiteral("DIR")});
    parser.addOption({QStringLiteral("out"), QStringLiteral("folder for the pictures"),
                      QStringLiteral("FOLDER")});
    parser.addOption({QStringLiteral("page"), QStringLiteral("lesson page to show"),
                      QStringLiteral("NAME"), QStringLiteral("3-4")});
    parser.process(app);
    const QString root = parser.value(QStringLiteral("program-dir"));
    const QString out = parser.value(QStringLiteral("out"));
    QDir().mkpath(out);

    const SettingsLoad load = LoadSettings(ContentPaths(root));
    if (!load.ok) {
        std::fprintf(stderr, "cannot read the settings under %s\n", qPrintable(root));
        return 1;
    }
    RecordingDialogs dialogs;
    RecordingSound sound;
    Random random(1);
    ProgramContext context(root, load.settings, dialogs, random, sound);
    QWidget main;
    context.mainWindow = &main;
    // The recording panel shows when the sound device offers a capture input.
    AudioEngine &engine = context.playback().engine();
    context.setRecordingAvailable(engine.open() && engine.openRecording());
    const QString size = QStringLiteral("%1x%2")
                             .arg(QGuiApplication::primaryScreen()->geometry().width())
                             .arg(QGuiApplication::primaryScreen()->geometry().height());

    auto *viewer = new LessonClickWindow(context);
    viewer->show();
    save(out, QStringLiteral("contents-") + size);

    LessonBook &book = viewer->book();
    for (int row = 0; row < book.rowCount(); ++row)
        for (int column = 0; column < 4; ++column)
            if (book.cellText(row, column) == parser.value(QStringLiteral("page")))
                book.selectCell(row, column);
    hover(viewer, firstRegion(book, RegionType::Sentence));
    save(out, QStringLiteral("bubble-") + size);
    viewer->regionLeft();
    hover(viewer, firstRegion(book, RegionType::SizedSentence));
    save(out, QStringLiteral("sized-") + size);
    viewer->regionLeft();
    if (const int note = firstRegion(book, RegionType::Note))
        viewer->regionClicked(note);
    save(out, QStringLiteral("note-") + size);

    viewer->findChild<QAction *>(QStringLiteral("N501"))->trigger();
    hover(viewer, firstRegion(book, RegionType::Sentence));
    save(out, QStringLiteral("zoomed-") + size);
    viewer->regionLeft();
    viewer->findChild<QAction *>(QStringLiteral("N2"))->trigger();

    viewer->findChild<QPushButton *>(QStringLiteral("btnfull"))->click();
    save(out, QStringLiteral("windowed-") + size);
    viewer->toggleControlArea();
    save(out, QStringLiteral("windowed-nocontrol-") + size);
    for (const RecordingDialogs::Shown &shown : std::as_const(dialogs.shown))
        std::printf("message: %s / %s\n", qPrintable(shown.title), qPrintable(shown.text));
    viewer->close();
    return 0;
}
