/*
 * Implements the kit's sound commands, play, record and compare, on the program's audio engine and
 * voice analysis. Each command checks its arguments, opens an AudioEngine where it needs output or
 * input, and then waits in runUntil, which runs a local event loop so the engine's timers fire
 * while a condition is polled. play reports a file's decoded length, plays the whole file or a
 * span, and lets the device drain. record drives the voice recorder until a fixed amount of sound
 * has arrived and saves it. compare analyses two recordings and prints their similarity and stars.
 */
#include "tools/kit/SoundCommands.h"

#include "common/Dialogs.h"
#include "sound/AudioEngine.h"
#include "sound/ChannelSlot.h"
#include "sound/LessonChannel.h"
#include "sound/SoundFileInfo.h"
#include "sound/VoiceAnalysis.h"
#include "sound/VoiceRecorder.h"
#include "sound/VoiceSamples.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <functional>
#include <limits>

namespace {

// Runs the event loop (so the engine's timers work) until `done` holds or `timeoutMs` passes.
void runUntil(const std::function<bool()> &done, int timeoutMs) {
    // The condition and the timeout are both tested only on the 5 ms ticks, so the wait ends up to
    // one tick late, and never before the first tick.
    QEventLoop loop;
    QTimer check;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done() || clock.elapsed() >= timeoutMs)
            loop.quit();
    });
    check.start(5);
    loop.exec();
}

// The device plays what it was handed after the stream has ended; let that drain.
void drainOutput(const AudioEngine &engine) {
    // This assumes 44100 frames per second. A 1024-frame buffer gives 23 ms per block and a wait
    // of 3 * 23 + 50 = 119 ms. The condition never holds, so the full time always passes.
    const int blockMs = engine.outputBufferFrames() * 1000 / 44100;
    runUntil([] { return false; }, 3 * blockMs + 50);
}

bool parseSeconds(const QString &text, double &seconds) {
    bool ok = false;
    seconds = text.toDouble(&ok);
    // Text that is not a number and negative values are both refused, and the callers answer
    // either case with the usage line.
    return ok && seconds >= 0;
}

int play(const QStringList &args) {
    const QString usageText = QStringLiteral("FILE [START END]");
    // START and END come together or not at all: one argument or three.
    if (args.size() != 1 && args.size() != 3)
        return kit::usage(QStringLiteral("play"), usageText);
    const QString path = args[0];
    double start = 0;
    double end = 0;
    const bool span = args.size() == 3;
    if (span && (!parseSeconds(args[1], start) || !parseSeconds(args[2], end)))
        return kit::usage(QStringLiteral("play"), usageText);
    // The file's existence is checked first so a missing file gets its own message rather than
    // "not a sound file".
    if (!QFileInfo(path).isFile())
        return kit::fail(QStringLiteral("no such file: %1").arg(path));
    const SoundFileInfo info = ReadSoundFileInfo(path);
    if (!info.readable)
        return kit::fail(QStringLiteral("nothing played: %1 is not a sound file").arg(path));
    if (info.frames == 0)
        return kit::fail(QStringLiteral("nothing played: %1 holds no sound").arg(path));
    QString length = QStringLiteral("%1: %2 s decoded, %3 Hz, %4 channel(s)")
                         .arg(path)
                         .arg(info.seconds(), 0, 'f', 2)
                         .arg(info.sampleRate)
                         .arg(info.channels);
    // A negative headerFrames means the header gives no length; otherwise the header length is
    // reported only when it differs from the decoded one.
    if (info.headerFrames < 0)
        length += QStringLiteral("; its header gives no length");
    else if (info.headerLengthDiffers())
        length += QStringLiteral("; its header says %1 s").arg(info.headerSeconds(), 0, 'f', 2);
    kit::printLine(length);

    AudioEngine engine;
    if (!engine.open())
        return kit::fail(QStringLiteral("the audio output could not be opened"));
    // The clock starts before playback, so the printed time includes the start-up and the drain
    // wait.
    QElapsedTimer clock;
    clock.start();
    if (span) {
        LessonChannel channel(engine);
        // A span is played through LessonChannel, the lesson viewer's path; per the help text, END
        // 0 means to the end of the file.
        if (!channel.PlayLessonSpan(path, start, end)) {
            return kit::fail(
                QStringLiteral("nothing played: %1 is not a sound file, or the span %2..%3 is "
                               "empty or outside it")
                    .arg(path, args[1], args[2]));
        }
        // There is no effective timeout here: the wait lasts as long as the slot reports playing.
        runUntil([&] { return !channel.slot().isPlaying(); }, std::numeric_limits<int>::max());
    } else {
        ChannelSlot slot(engine);
        PlaySoundFile(slot, path);
        // A null handle after PlaySoundFile is taken to mean that nothing was started.
        if (!slot.handle())
            return kit::fail(QStringLiteral("nothing played: %1 is not a sound file").arg(path));
        runUntil([&] { return !slot.isPlaying(); }, std::numeric_limits<int>::max());
    }
    // Draining follows both paths, so the last buffered audio is heard before the command returns.
    drainOutput(engine);
    kit::printLine(QStringLiteral("played %1 s").arg(double(clock.elapsed()) / 1000.0, 0, 'f', 2));
    return kit::ExitOk;
}

int record(const QStringList &args) {
    const QString usageText = QStringLiteral("OUT.wav SECONDS");
    double seconds = 0;
    if (args.size() != 2 || !parseSeconds(args[1], seconds))
        return kit::usage(QStringLiteral("record"), usageText);
    // The range check comes after parsing, so "abc" gets the usage line but 0.2 gets this message.
    if (seconds < 0.5 || seconds > 3600)
        return kit::fail(QStringLiteral("SECONDS must lie between 0.5 and 3600"));

    AudioEngine engine;
    if (!engine.open())
        return kit::fail(QStringLiteral("the audio output could not be opened"));
    if (!engine.openRecording()) {
        return kit::fail(QStringLiteral("recording is unavailable: the default recording "
                                        "device could not be opened"));
    }
    // dialogs receives what the recorder reports, and its failures count is checked after stopping
    // and again after saving.
    KitDialogs dialogs(args[0]);
    // The word table's recorder: a poll every 100 ms; the kit, not the bar, ends the recording.
    VoiceRecorder recorder(engine, dialogs, RecorderWindow::WordTable, true);
    if (!recorder.setUp() || !recorder.isAvailable())
        return kit::fail(QStringLiteral("recording is unavailable: no usable recording input"));
    recorder.setBarLimit(std::numeric_limits<int>::max());
    // value() gives an empty name if the chosen index lies outside the list.
    const QString input = recorder.inputNames().value(recorder.chosenInput());

    recorder.toggleRecording();
    if (!recorder.isRecording())
        return kit::ExitFailure; // the recorder has said why
    // Until SECONDS of sound have arrived: a busy machine delivers late, not less. A device
    // that stops delivering ends the wait after twice the time.
    const qint64 wanted = 44 + qint64(seconds * 44100) * 4;
    runUntil([&] { return recorder.bufferSize() >= wanted; }, int(seconds * 2000) + 1000);
    recorder.toggleRecording();
    if (dialogs.failures)
        return kit::ExitFailure;
    recorder.saveRecording();
    if (dialogs.failures)
        return kit::ExitFailure;
    const qint64 bytes = recorder.bufferSize();
    kit::printLine(QStringLiteral("recorded %1 s (%2 bytes) from \"%3\" into %4")
                       .arg(double(bytes - 44) / 176400.0, 0, 'f', 2)
                       .arg(bytes)
                       .arg(input, args[0]));
    return kit::ExitOk;
}

int compare(const QStringList &args) {
    const QString usageText = QStringLiteral("MODEL TAKE [START END]");
    if (args.size() != 2 && args.size() != 4)
        return kit::usage(QStringLiteral("compare"), usageText);
    double start = 0;
    double end = 0;
    // Two or four arguments; the span applies only to MODEL, while TAKE is always read whole.
    if (args.size() == 4 && (!parseSeconds(args[2], start) || !parseSeconds(args[3], end)))
        return kit::usage(QStringLiteral("compare"), usageText);
    for (const QString &path : {args[0], args[1]}) {
        if (!QFileInfo(path).isFile())
            return kit::fail(QStringLiteral("no such file: %1").arg(path));
    }
    const std::vector<float> modelSamples = VoiceSamples::FromFile(args[0], start, end);
    const std::vector<float> takeSamples = VoiceSamples::FromFile(args[1]);
    const std::optional<VoiceProfile> model = VoiceAnalysis::Analyse(modelSamples);
    const std::optional<VoiceProfile> take = VoiceAnalysis::Analyse(takeSamples);
    // For each file in turn, no samples is reported before a missing profile, so an unreadable
    // file never gets the noise message.
    for (const auto &[profile, samples, path] :
         {std::tie(model, modelSamples, args[0]), std::tie(take, takeSamples, args[1])}) {
        if (samples.empty())
            return kit::fail(
                QStringLiteral("%1 is not a sound file, or the span is empty").arg(path));
        if (!profile)
            return kit::fail(QStringLiteral("nothing to compare in %1: no sound above its noise, "
                                            "or the analysis library (aubio) is missing")
                                 .arg(path));
    }
    // Both profiles are known to exist at this point, because the loop above returned otherwise.
    const VoiceComparison comparison = VoiceAnalysis::Compare(*model, *take);
    kit::printLine(QStringLiteral("model %1 s, take %2 s (silence trimmed)")
                       .arg(model->seconds(), 0, 'f', 2)
                       .arg(take->seconds(), 0, 'f', 2));
    kit::printLine(QStringLiteral("similarity %1").arg(comparison.similarity, 0, 'f', 1));
    kit::printLine(QStringLiteral("stars %1").arg(comparison.stars));
    return kit::ExitOk;
}

} // namespace

// Registers play, record and compare with their usage and help texts.
QList<KitCommand> soundCommands() {
    return {
        {QStringLiteral("play"), QStringLiteral("FILE [START END]"),
         QStringLiteral("play a sound file, or the span START..END seconds of it as the lesson "
                        "viewer does (END 0: to the end), after printing its decoded length; "
                        "returns when it has finished"),
         &play},
        {QStringLiteral("record"), QStringLiteral("OUT.wav SECONDS"),
         QStringLiteral(
             "record SECONDS of sound from the default recording input and save the WAV"),
         &record},
        {QStringLiteral("compare"), QStringLiteral("MODEL TAKE [START END]"),
         QStringLiteral("rate how close a take sounds to the model recording (or to its span "
                        "START..END seconds, END 0: to the end): prints the similarity (0-100) and "
                        "one to five "
                        "stars, as the recording panel shows them"),
         &compare},
    };
}
