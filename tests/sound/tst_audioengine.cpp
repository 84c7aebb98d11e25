/*
 * Exercises AudioEngine end to end: file and memory streams, their byte lengths and positions,
 * mixing and clipping, playback rate, stop and restart, capture inputs and recording, and error
 * codes. Each test opens the engine in init and closes it in cleanup, writing its sound files into
 * one temporary directory with the SoundTest helpers. Playback tests attach an OutputTap, call
 * start right before play, poll with QTRY until the stream goes inactive, and then measure the
 * captured interleaved stereo samples. Lengths and positions are in bytes of 16-bit samples, four
 * bytes per stereo frame.
 */
#include "SoundTestSupport.h"
#include "sound/AudioEngine.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

using namespace SoundTest;

namespace {

// Collects what the engine hands to the output device (SDL's dummy driver plays in real time).
class OutputTap {
public:
    // The callback runs on the engine's device thread; under the lock it notes that thread and
    // appends 2 x count samples only after start, so blocks played earlier are not kept.
    explicit OutputTap(AudioEngine &engine)
        : m_engine(engine) {
        engine.setOutputTap([this](const qint16 *frames, int count) {
            std::lock_guard guard(m_lock);
            m_deviceThread = std::this_thread::get_id();
            if (m_recording)
                m_samples.append(QList<qint16>(frames, frames + 2 * count));
        });
    }
    // Clears the tap so the engine no longer calls into this object once it is destroyed.
    ~OutputTap() { m_engine.setOutputTap({}); }
    void start() {
        std::lock_guard guard(m_lock);
        m_samples.clear();
        m_recording = true;
    }
    // Returns a copy taken under the lock, so the device thread can keep appending meanwhile.
    QList<qint16> samples() {
        std::lock_guard guard(m_lock);
        return m_samples;
    }
    std::thread::id deviceThread() {
        std::lock_guard guard(m_lock);
        return m_deviceThread;
    }

private:
    AudioEngine &m_engine;
    std::mutex m_lock;
    // Stays default-constructed until the first callback, which lets a test tell whether the tap
    // ran at all.
    std::thread::id m_deviceThread;
    QList<qint16> m_samples;
    bool m_recording = false;
};

// Counts sign changes of the left channel between neighbouring frames; zero counts as
// non-negative.
int zeroCrossings(const QList<qint16> &stereo) {
    int crossings = 0;
    for (qsizetype i = 2; i < stereo.size(); i += 2)
        crossings += (stereo[i - 2] < 0) != (stereo[i] < 0);
    return crossings;
}

} // namespace

class AudioEngineTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // m_dir is created once for the whole test object, so all tests share it and reused file names
    // are overwritten.
    void init() {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_engine.open());
    }
    void cleanup() { m_engine.close(); }

    void versionCheck() {
        QVERIFY(AudioEngine::versionSupported());
        QVERIFY(AudioEngine::versionText().startsWith(QStringLiteral("2.")));
        QCOMPARE(AudioEngine::VersionErrorText(), QStringLiteral("播放声音的库文件版本不合适!"));
    }

    // A second open on an open engine succeeds; close then invalidates existing handles, so
    // position reports -1 and new streams fail with NotInitialised.
    void openTwiceIsHarmlessAndCloseFreesStreams() {
        QVERIFY(m_engine.open());
        QVERIFY(m_engine.isOpen());
        const QString path = m_dir.filePath(QStringLiteral("a.wav"));
        QVERIFY(WriteConstantWav(path, 0.1, 1000));
        const SoundHandle stream = m_engine.createFileStream(path);
        QVERIFY(stream != 0);
        m_engine.close();
        QVERIFY(!m_engine.isOpen());
        QCOMPARE(m_engine.position(stream), -1);
        QCOMPARE(m_engine.createFileStream(path), 0u);
        QCOMPARE(m_engine.lastError(), AudioError::NotInitialised);
    }

    void fileStreamGeometry_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        // mp3 may decode up to 1152 frames more or fewer than the one second written; WAV must
        // match exactly.
        QTest::addColumn<qint64>("frameTolerance");
        QTest::newRow("wav 44100 stereo") << int(Format::Wav) << 44100 << 2 << qint64(0);
        QTest::newRow("wav 22050 mono") << int(Format::Wav) << 22050 << 1 << qint64(0);
        QTest::newRow("wav 16000 stereo") << int(Format::Wav) << 16000 << 2 << qint64(0);
        QTest::newRow("mp3 44100 stereo") << int(Format::Mp3) << 44100 << 2 << qint64(1152);
        QTest::newRow("mp3 22050 mono") << int(Format::Mp3) << 22050 << 1 << qint64(1152);
    }
    void fileStreamGeometry() {
        QFETCH(int, format);
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(qint64, frameTolerance);
        const QString path = m_dir.filePath(QStringLiteral("tone.") +
                                            (format == int(Format::Wav) ? u"wav"_qs : u"mp3"_qs));
        QVERIFY(WriteTone(path, Format(format), 1.0, rate, channels));
        const SoundHandle stream = m_engine.createFileStream(path);
        QVERIFY(stream != 0);
        QCOMPARE(m_engine.lastError(), AudioError::Ok);
        // At 22050 Hz mono, 0.5 s is 11025 frames of 2 bytes, so 22050 bytes.
        const int bytesPerFrame = channels * 2;
        QCOMPARE(m_engine.sampleRate(stream), float(rate));
        QCOMPARE(m_engine.secondsToBytes(stream, 1.0), qint64(rate) * bytesPerFrame);
        QCOMPARE(m_engine.secondsToBytes(stream, 0.5), qint64(rate / 2) * bytesPerFrame);
        QCOMPARE(m_engine.secondsToBytes(stream, 0.0), 0);
        const qint64 length = m_engine.length(stream);
        QCOMPARE(length % bytesPerFrame, 0);
        QVERIFY2(std::abs(length / bytesPerFrame - rate) <= frameTolerance,
                 qPrintable(QString::number(length)));
        QCOMPARE(m_engine.position(stream), 0);
        const qint64 middle = m_engine.secondsToBytes(stream, 0.25);
        QVERIFY(m_engine.setPosition(stream, middle));
        QCOMPARE(m_engine.position(stream), middle);
        // Seeking 100 frames past the end is refused with a Position error.
        QVERIFY(!m_engine.setPosition(stream, length + 100 * bytesPerFrame));
        QCOMPARE(m_engine.lastError(), AudioError::Position);
        m_engine.freeStream(stream);
        QCOMPARE(m_engine.lastError(), AudioError::Ok);
        // A freed handle reads as unknown, so its length is -1.
        QCOMPARE(m_engine.length(stream), -1);
    }

    // Files whose header gives a shorter length than they hold: the whole file is decoded,
    // and its last second plays.
    void mp3PlaysToItsRealEnd_data() {
        QTest::addColumn<bool>("joined"); // else a VBR file without Info tag
        QTest::addColumn<double>("seconds");
        QTest::newRow("2 s and 6 s joined") << true << 8.0;
        QTest::newRow("VBR without Info tag") << false << 6.0;
    }
    void mp3PlaysToItsRealEnd() {
        QFETCH(bool, joined);
        QFETCH(double, seconds);
        // Both end in 660 Hz; only the joined file's clips are clean enough tones to count
        // their cycles (the VBR file is coded at its lowest quality).
        const QString path = m_dir.filePath(QStringLiteral("whole.mp3"));
        QVERIFY(joined ? WriteJoinedMp3(path, 2.0, 440.0, 6.0, 660.0)
                       : WriteUntaggedVbrMp3(path, 6.0, 660.0));
        // What a player going by the header believes.
        QVERIFY2(LibsndfileFrames(path) < qint64((seconds - 1.5) * Rate),
                 qPrintable(QString::number(LibsndfileFrames(path))));
        const SoundHandle stream = m_engine.createFileStream(path);
        QVERIFY(stream != 0);
        // length / 4 turns bytes into stereo frames; Rate / 6 allows 7350 frames, about 167 ms.
        const qint64 length = m_engine.length(stream);
        // Joining adds the encoder delays and the second clip's Info frame, about 120 ms.
        QVERIFY2(std::abs(length / 4 - qint64(seconds * Rate)) < Rate / 6,
                 qPrintable(QString::number(length / 4)));
        OutputTap tap(m_engine);
        // Seeks to one second before the engine's end, then checks that the whole last second
        // comes out and the position reaches the length.
        QVERIFY(m_engine.setPosition(stream, length - m_engine.secondsToBytes(stream, 1.0)));
        tap.start();
        QVERIFY(m_engine.play(stream));
        // play returns at once; QTRY polls until the stream ends, for at most 3 s.
        QTRY_VERIFY_WITH_TIMEOUT(!m_engine.isActive(stream), 3000);
        QCOMPARE(m_engine.position(stream), length);
        const QList<qint16> out = tap.samples();
        // The default threshold of 64 leaves the silence before and after the played second out of
        // the span.
        const qint64 first = FirstLoudFrame(out);
        const qint64 played = LastLoudFrame(out) - first + 1;
        QVERIFY2(std::abs(played - Rate) < 1200, qPrintable(QString::number(played)));
        if (joined) {
            // mid takes samples, so frame offsets and counts are doubled.
            const double frequency = Frequency(out.mid(2 * first, 2 * played));
            QVERIFY2(std::abs(frequency - 660.0) < 10, qPrintable(QString::number(frequency)));
        }
    }

    // A disk that takes 30 ms for every read: the decoder thread reads ahead, the device thread
    // reads nothing, and the sound comes out whole, without a gap.
    void slowDiskLeavesNoGap() {
        std::mutex lock;
        std::vector<std::thread::id> readers;
        // The hook runs on whichever thread reads the file; it records that thread under the lock,
        // then sleeps 30 ms outside it so readers do not queue on the lock.
        m_engine.setFileReadHook([&](qint64, qint64) {
            {
                std::lock_guard guard(lock);
                readers.push_back(std::this_thread::get_id());
            }
            QThread::msleep(30);
        });
        // 2.5 s of 16-bit stereo are seven windows of the reader.
        const QString path = m_dir.filePath(QStringLiteral("slow.wav"));
        QVERIFY(WriteConstantWav(path, 2.5, 1234));
        OutputTap tap(m_engine);
        const SoundHandle stream = m_engine.createFileStream(path);
        QVERIFY(stream != 0);
        // Resets the underrun and timing counters so they cover only this playback.
        m_engine.resetMixStats();
        tap.start();
        QVERIFY(m_engine.play(stream));
        QTRY_VERIFY_WITH_TIMEOUT(!m_engine.isActive(stream), 6000);
        m_engine.setFileReadHook({});

        const AudioEngine::MixStats stats = m_engine.mixStats();
        QCOMPARE(stats.underruns, 0);
        // A mix pass that waited on a read would take at least 30 ms, so a maximum below 30 shows
        // that mixing did no reads.
        QVERIFY2(stats.maxMs < 30, qPrintable(QString::number(stats.maxMs)));
        const QList<qint16> out = tap.samples();
        const qint64 frames = CountFrames(out, 1234);
        // 2.5 s at 44100 Hz is 110250 frames, each holding 1234 on both channels.
        QCOMPARE(frames, qint64(2.5 * Rate));
        // The loud span has exactly as many frames as there are 1234 frames, so no silent frame
        // falls inside it.
        QCOMPARE(LastLoudFrame(out) - FirstLoudFrame(out) + 1, frames);
        std::lock_guard guard(lock);
        QVERIFY2(readers.size() >= 7, qPrintable(QString::number(readers.size())));
        // A default id would mean the tap never ran, and the count below would prove nothing.
        QVERIFY(tap.deviceThread() != std::thread::id());
        QCOMPARE(std::count(readers.begin(), readers.end(), tap.deviceThread()), 0);
    }

    void unicodePathOpens() {
        // The names mix CJK characters, spaces and a non-ASCII Latin letter, covering both the
        // writer's path encoding and the engine's opening.
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("录音 文件")));
        const QString path = m_dir.filePath(QStringLiteral("录音 文件/单词 Ä.mp3"));
        QVERIFY(WriteTone(path, Format::Mp3, 0.3));
        QVERIFY(m_engine.createFileStream(path) != 0);
    }

    void unreadableFilesGiveNoStream_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("missing") << QStringLiteral("missing.mp3") << QByteArray();
        QTest::newRow("text") << QStringLiteral("note.mp3") << QByteArray("not a sound at all\n");
        QTest::newRow("empty") << QStringLiteral("empty.wav") << QByteArray("");
        QTest::newRow("folder") << QStringLiteral("folder.mp3") << QByteArray();
    }
    void unreadableFilesGiveNoStream() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        const QString path = m_dir.filePath(name);
        // The folder row makes a directory under the file's name. A null array creates no file,
        // while the empty row's QByteArray("") is empty but not null, so an empty file is written.
        if (name == u"folder.mp3") {
            QVERIFY(QDir(m_dir.path()).mkdir(name));
        } else if (!content.isNull()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        QCOMPARE(m_engine.createFileStream(path), 0u);
        QCOMPARE(m_engine.lastError(), AudioError::FileOpen);
    }

    void unknownHandlesAreRefused() {
        QVERIFY(!m_engine.play(4711));
        QCOMPARE(m_engine.lastError(), AudioError::BadHandle);
        QCOMPARE(m_engine.position(4711), -1);
        QVERIFY(!m_engine.isActive(4711));
        QCOMPARE(m_engine.sampleRate(4711), 0.0f);
        // Handle 0, which the create calls return on failure, is refused too.
        m_engine.freeStream(0);
        QCOMPARE(m_engine.lastError(), AudioError::BadHandle);
        QVERIFY(m_engine.createFileStream(m_dir.filePath(QStringLiteral("none.wav"))) == 0);
        QVERIFY(m_engine.lastError() != AudioError::Ok);
        // Opening an already open engine succeeds and resets lastError to Ok.
        QVERIFY(m_engine.open());
        QCOMPARE(m_engine.lastError(), AudioError::Ok);
    }

    void memoryStreamOfWavImage() {
        const QString path = m_dir.filePath(QStringLiteral("image.wav"));
        QVERIFY(WriteConstantWav(path, 0.2, 1234));
        const QByteArray image = ReadFile(path);
        const SoundHandle stream = m_engine.createMemoryStream(image);
        QVERIFY(stream != 0);
        // The stream length is the image minus its 44-byte WAV header: 0.2 s is 8820 stereo
        // frames, 35280 bytes of data.
        QCOMPARE(m_engine.length(stream), qint64(image.size() - 44));
        QCOMPARE(m_engine.sampleRate(stream), 44100.0f);
        // Both a bare RIFF prefix and an empty image are refused.
        QCOMPARE(m_engine.createMemoryStream(QByteArray("RIFF garbage")), 0u);
        QCOMPARE(m_engine.createMemoryStream(QByteArray()), 0u);
    }

    void streamsPlayMixedAndEndAtTheirLength() {
        OutputTap tap(m_engine);
        const QString a = m_dir.filePath(QStringLiteral("a.wav"));
        const QString b = m_dir.filePath(QStringLiteral("b.wav"));
        QVERIFY(WriteConstantWav(a, 0.3, 1000));
        QVERIFY(WriteConstantWav(b, 0.3, 2000));
        const SoundHandle first = m_engine.createFileStream(a);
        const SoundHandle second = m_engine.createFileStream(b);
        tap.start();
        QVERIFY(m_engine.play(first));
        QVERIFY(m_engine.play(second));
        QVERIFY(m_engine.isActive(first));
        QTRY_VERIFY_WITH_TIMEOUT(!m_engine.isActive(first) && !m_engine.isActive(second), 3000);
        const QList<qint16> out = tap.samples();
        // Both started between two device blocks or across one: most frames hold the sum.
        QVERIFY2(CountFrames(out, 3000) >= qint64(0.3 * Rate) - 1024,
                 qPrintable(QString::number(CountFrames(out, 3000))));
        // Each file adds 0.3 x 44100 = 13230 frames; a frame holding 3000 stands for one frame of
        // each file, so the weighted sum is 26460 whatever the overlap.
        QCOMPARE(CountFrames(out, 1000) + CountFrames(out, 2000) + 2 * CountFrames(out, 3000),
                 qint64(2 * 0.3 * Rate));
        // At its end a stream's position equals its length.
        QCOMPARE(m_engine.position(first), m_engine.length(first));
    }

    void mixingClipsInsteadOfWrapping() {
        OutputTap tap(m_engine);
        const QString loud = m_dir.filePath(QStringLiteral("loud.wav"));
        QVERIFY(WriteConstantWav(loud, 0.1, 30000));
        const SoundHandle first = m_engine.createFileStream(loud);
        const SoundHandle second = m_engine.createFileStream(loud);
        tap.start();
        m_engine.play(first);
        m_engine.play(second);
        QTRY_VERIFY_WITH_TIMEOUT(!m_engine.isActive(first) && !m_engine.isActive(second), 3000);
        const QList<qint16> out = tap.samples();
        // 30000 + 30000 = 60000 exceeds 32767; a clipping mix gives 32767, while 16-bit
        // wrap-around would give -5536, which the check for negatives rules out.
        QVERIFY(CountFrames(out, 32767) > 0);
        QVERIFY(std::none_of(out.begin(), out.end(), [](qint16 s) { return s < 0; }));
    }

    void sampleRateChangesSpeedAndPitch() {
        OutputTap tap(m_engine);
        const QString path = m_dir.filePath(QStringLiteral("tone.wav"));
        QVERIFY(WriteTone(path, Format::Wav, 0.5, Rate, 2, 441.0, 0.5));
        const SoundHandle stream = m_engine.createFileStream(path);
        // 88200 on a 44100 Hz file plays it at twice the speed.
        QVERIFY(m_engine.setSampleRate(stream, 88200.0f));
        QCOMPARE(m_engine.sampleRate(stream), 88200.0f);
        tap.start();
        m_engine.play(stream);
        QTRY_VERIFY_WITH_TIMEOUT(!m_engine.isActive(stream), 3000);
        const QList<qint16> out = tap.samples();
        // Threshold 0 counts any non-zero sample, so the span covers the whole tone.
        const qint64 first = FirstLoudFrame(out, 0);
        const qint64 last = LastLoudFrame(out, 0);
        // Twice the speed: half the frames, and 220 cycles in them (twice the pitch).
        QVERIFY2(std::abs((last - first + 1) - qint64(0.25 * Rate)) <= 2,
                 qPrintable(QString::number(last - first + 1)));
        const int crossings = zeroCrossings(out.mid(2 * first, 2 * (last - first + 1)));
        // 441 Hz over the file's 0.5 s is 220.5 cycles, about 441 crossings at two per cycle,
        // allowed to be off by 4.
        QVERIFY2(std::abs(crossings - 2 * 220) <= 4, qPrintable(QString::number(crossings)));
        QVERIFY(!m_engine.setSampleRate(stream, 0.0f));
    }

    void ownRateOfAHalfRateFileKeepsItsDuration() {
        OutputTap tap(m_engine);
        const QString path = m_dir.filePath(QStringLiteral("mono.wav"));
        // A 22050 Hz mono file played at its own rate has to fill the 44100 Hz stereo output for
        // the same time.
        QVERIFY(WriteConstantWav(path, 0.4, 1500, 22050, 1));
        const SoundHandle stream = m_engine.createFileStream(path);
        tap.start();
        m_engine.play(stream);
        QTRY_VERIFY_WITH_TIMEOUT(!m_engine.isActive(stream), 3000);
        // 0.4 s comes out as 17640 output frames holding 1500 on both channels.
        QVERIFY(std::abs(CountFrames(tap.samples(), 1500) - qint64(0.4 * Rate)) <= 2);
        // The position counts the file's own bytes: 8820 mono frames of 2 bytes, so 17640.
        QCOMPARE(m_engine.position(stream), qint64(0.4 * 22050) * 2);
    }

    void stopKeepsPositionAndRestartRewinds() {
        const QString path = m_dir.filePath(QStringLiteral("long.wav"));
        QVERIFY(WriteConstantWav(path, 2.0, 500));
        const SoundHandle stream = m_engine.createFileStream(path);
        QVERIFY(m_engine.play(stream));
        // Waits until playback has advanced, so the stopped position is non-zero.
        QTRY_VERIFY_WITH_TIMEOUT(m_engine.position(stream) > 0, 2000);
        m_engine.stop(stream);
        QVERIFY(!m_engine.isActive(stream));
        const qint64 stopped = m_engine.position(stream);
        // The 60 ms waits would reveal any position that kept moving after stop or stopOutput.
        QTest::qWait(60);
        QCOMPARE(m_engine.position(stream), stopped);
        // The second argument restarts from the beginning, so the position falls below where it
        // stopped.
        QVERIFY(m_engine.play(stream, true));
        QVERIFY(m_engine.position(stream) < stopped);
        m_engine.stopOutput();
        const qint64 paused = m_engine.position(stream);
        QTest::qWait(60);
        QCOMPARE(m_engine.position(stream), paused);
    }

    void captureInputsAndRecording() {
        QVERIFY(m_engine.openRecording());
        // Opening recording again while it is open succeeds.
        QVERIFY(m_engine.openRecording());
        QVERIFY(!m_engine.inputName(0).isEmpty());
        int count = 0;
        // Inputs are counted until inputName returns a null string.
        while (!m_engine.inputName(count).isNull())
            ++count;
        QVERIFY(count >= 1);
        // One past the last input gives no value and sets NotAvailable.
        QVERIFY(!m_engine.input(count).has_value());
        QCOMPARE(m_engine.lastError(), AudioError::NotAvailable);
        int switchedOn = 0;
        for (int i = 0; i < count; ++i)
            switchedOn += !(m_engine.input(i)->flags & InputOffFlag);
        // Exactly one input lacks InputOffFlag, meaning it is switched on.
        QCOMPARE(switchedOn, 1);

        QVERIFY(m_engine.setInputEnabled(0, false));
        QVERIFY(m_engine.input(0)->flags & InputOffFlag);
        QVERIFY(m_engine.setInputEnabled(0, true));
        QVERIFY(!m_engine.setInputEnabled(count, false));
        QVERIFY(m_engine.setInputVolume(0, 0.3f));
        QCOMPARE(m_engine.input(0)->volume, 0.3f);

        std::atomic<qint64> bytes{0};
        std::atomic<int> blocks{0};
        // The callback gets each captured block; returning false ends the recording, so the third
        // call stops it.
        const SoundHandle recording = m_engine.startRecording([&](const char *, qsizetype length) {
            bytes += length;
            return ++blocks < 3; // ends itself after three blocks
        });
        QVERIFY(recording != 0);
        QVERIFY(m_engine.isActive(recording));
        QTRY_VERIFY_WITH_TIMEOUT(!m_engine.isActive(recording), 3000);
        QCOMPARE(blocks.load(), 3);
        // Each block holds whole frames of four bytes.
        QCOMPARE(bytes.load() % 4, 0);
        // Stopping a recording that has already ended itself is accepted and leaves it inactive.
        m_engine.stop(recording);
        QVERIFY(!m_engine.isActive(recording));

        m_engine.closeRecording();
        // After closeRecording no input names remain, and startRecording returns the 0 handle.
        QVERIFY(m_engine.inputName(0).isNull());
        QCOMPARE(m_engine.startRecording([](const char *, qsizetype) { return true; }), 0u);
    }

    void inputTypeFromDeviceName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<quint32>("type");
        QTest::newRow("microphone")
            << QStringLiteral("Built-in Audio Analog Stereo") << InputTypeMicrophone;
        QTest::newRow("headset") << QStringLiteral("USB Headset Mono") << InputTypeMicrophone;
        QTest::newRow("line in") << QStringLiteral("Line In (Realtek)") << InputTypeLine;
        QTest::newRow("monitor") << QStringLiteral("Monitor of Built-in Audio") << InputTypeWave;
        // A name with no recognised word falls back to microphone.
        QTest::newRow("default") << QStringLiteral("System audio capture device")
                                 << InputTypeMicrophone;
    }
    void inputTypeFromDeviceName() {
        QFETCH(QString, name);
        QFETCH(quint32, type);
        // InputTypeOfName is static, so no capture device is opened for this test.
        QCOMPARE(AudioEngine::InputTypeOfName(name), type);
    }

private:
    QTemporaryDir m_dir;
    AudioEngine m_engine;
};

// Runs the tests with a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(AudioEngineTest)
#include "tst_audioengine.moc"
