// Key points of a very large RTF text: the time from asking for the key-points window to the
// window painted with the text, and the peak memory of the process, for RTF texts of 1, 5 and
// 50 MB, one whose file is just under the largest file opened, and a short one, for the
// program's own share. Each size runs in a process of its own,
// so that each peak is its own. Also the RTF reader alone over each whole text, without a limit,
// to show that its time grows in proportion to the text.
#include "RecordingSound.h"
#include "SampleContent.h"
#include "common/Random.h"
#include "common/RecordingDialogs.h"
#include "content/FieldCodec.h"
#include "content/KeyPoints.h"
#include "content/RtfText.h"
#include "context/ProgramContext.h"
#include "drills/KeyPointsDocument.h"
#include "drills/KeyPointsWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <cstdio>

namespace {

long peakMemoryKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// RTF as a Chinese editor writes it: GBK bytes as \'hh, digits and letters among them, a bold
// group and a paragraph per line.
QString KeyPointsRtf(qsizetype bytes) {
    const QString line = QStringLiteral(
        "{\\b \\'d6\\'d8\\'b5\\'e3}\\'d2\\'bb\\'b0\\'e3\\'cf\\'d6\\'d4\\'da\\'ca\\'b1 "
        "simple present 123\\'a3\\'ac\\'b5\\'da3\\'d5\\'c2\\par\r\n");
    QString rtf =
        QStringLiteral("{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 "
                       "\\'cb\\'ce\\'cc\\'e5;}}{\\colortbl ;\\red255\\green0\\blue0;}"
                       "\\f0\\fs24 ");
    rtf.reserve(bytes + line.size());
    while (rtf.size() < bytes)
        rtf += line;
    rtf += u'}';
    return rtf;
}

bool WriteKeyPoints(const QString &path, const QString &text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<book>\n<lesson1 LessonInfo=\"");
    file.write(EncodeField(text).toUtf8());
    file.write("\"/>\n</book>\n");
    return file.error() == QFile::NoError;
}

// One size, in this process: the window is shown and painted.
int RunChild(QApplication &app, const QString &programDir) {
    RecordingDialogs dialogs;
    RecordingSound sound;
    Random random(1);
    ProgramContext context(programDir, LoadSettings(ContentPaths(programDir)).settings, dialogs,
                           random, sound);
    KeyPointsWindow window(context);
    window.setUnit(13, 1);
    bool painted = false;
    struct Watch : QObject {
        bool *painted;
        explicit Watch(bool *p)
            : painted(p) {}
        bool eventFilter(QObject *watched, QEvent *event) override {
            if (event->type() == QEvent::Paint &&
                watched->objectName() == QStringLiteral("qt_scrollarea_viewport"))
                *painted = true;
            return false;
        }
    } watch(&painted);
    app.installEventFilter(&watch);
    QElapsedTimer clock;
    clock.start();
    window.show();
    while (!painted && clock.elapsed() < 600000)
        app.processEvents(QEventLoop::AllEvents, 5);
    const double ms = clock.nsecsElapsed() / 1e6;
    const QString shown = window.textView()->toPlainText();
    std::printf("%9.1f ms to the window painted   peak %7.1f MB   %lld characters shown%s\n", ms,
                peakMemoryKb() / 1024.0, static_cast<long long>(shown.size()),
                shown.endsWith(KeyPointsDocument::CutNote())         ? ", cut with the note"
                : shown.contains(QStringLiteral("太大了，没有打开")) ? ", the file not opened"
                                                                     : "");
    return painted ? 0 : 1;
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == QStringLiteral("--child"))
        return RunChild(app, args[2]);

    QTemporaryDir dir;
    if (!dir.isValid() || !WriteSampleContent(dir.path()))
        return 1;
    RecordingDialogs dialogs;
    RecordingSound sound;
    Random random(1);
    ProgramContext probe(dir.path(), LoadSettings(ContentPaths(dir.path())).settings, dialogs,
                         random, sound);
    const QString file = probe.layout().keyPointsFile(1);
    std::printf("key points of one unit as RTF (GBK bytes as \\'hh, a bold group and a paragraph "
                "per line); the window shows at most %lld characters\n",
                static_cast<long long>(KeyPointsDocument::ShownCharacters));
    // The field stores 57 bytes of text in 78 bytes of base64 with its line break.
    const qsizetype atTheLimit = MaxKeyPointsFileBytes * 57 / 78 - 4096;
    std::printf("key-points files over %lld MB are not opened (the window shows a note)\n",
                static_cast<long long>(MaxKeyPointsFileBytes / (1024 * 1024)));
    const QList<QPair<const char *, qsizetype>> sizes = {{"short (0.01 MB)", 10000},
                                                         {"1 MB", 1000000},
                                                         {"5 MB", 5000000},
                                                         {"file at limit", atTheLimit},
                                                         {"50 MB", 50000000}};
    for (const auto &[name, bytes] : sizes) {
        QElapsedTimer clock;
        {
            const QString rtf = KeyPointsRtf(bytes);
            clock.start();
            const RtfText read = ReadRtf(rtf, rtf.size());
            const double readMs = clock.nsecsElapsed() / 1e6;
            std::printf("%-16s reader alone, whole text: %8.1f ms (%lld characters in %lld runs)\n",
                        name, readMs, static_cast<long long>(read.plainText().size()),
                        static_cast<long long>(read.runs.size()));
            if (!WriteKeyPoints(file, rtf))
                return 1;
        }
        clock.restart();
        const KeyPointsRead read = ReadKeyPoints(file, 1);
        std::printf("%-16s reading the file (XML and field): %8.1f ms (%.1f MB file, %s)\n", name,
                    clock.nsecsElapsed() / 1e6, read.fileBytes / (1024.0 * 1024.0),
                    read.tooLarge
                        ? "not opened"
                        : qPrintable(QStringLiteral("%1 characters of RTF").arg(read.text.size())));
        std::printf("%-16s window:", name);
        std::fflush(stdout);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--child"), dir.path()});
        if (!child.waitForFinished(-1) || child.exitCode() != 0) {
            std::printf("failed\n");
            return 1;
        }
    }
    return 0;
}
