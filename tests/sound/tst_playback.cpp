/*
 * Plays real sound files through ChannelSlot, PlaySoundFile and SoundPlayback on an AudioEngine
 * whose output goes to SDL's disk driver, then checks the samples written. init gives each test
 * its own numbered raw file, a DiskDriver aimed at it and a freshly opened engine. playedOutput
 * waits for a slot to fall silent, releases it, closes the engine and reads back stereo 16-bit
 * frames. Most test files hold one constant sample value, so mixing shows as sums. Counting frames
 * at 1000, 2000 and 3000 tells which sound played alone or over another, and for how long.
 */
#include "SoundTestSupport.h"
#include "content/ContentLayout.h"
#include "content/FieldCodec.h"
#include "sound/ChannelSlot.h"
#include "sound/SoundPlayback.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace SoundTest;

// Channel slots on the real engine, through SDL's disk driver: what a slot plays is read back
// from the file the driver wrote.
class PlaybackTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        QVERIFY(m_dir.isValid());
        // A new file per test keeps one test's output out of the next test's read.
        m_output = m_dir.filePath(QStringLiteral("out-%1.raw").arg(++m_run));
        m_driver = std::make_unique<DiskDriver>(m_output);
        m_engine = std::make_unique<AudioEngine>();
        QVERIFY(m_engine->open());
    }
    void cleanup() {
        // The engine goes before the driver, the reverse of the order in which init made them.
        m_engine.reset();
        m_driver.reset();
    }

    void slotPlaysWholeFile_data() {
        QTest::addColumn<int>("format");
        QTest::newRow("wav") << int(Format::Wav);
        QTest::newRow("mp3") << int(Format::Mp3);
    }
    void slotPlaysWholeFile() {
        QFETCH(int, format);
        const QString path = m_dir.filePath(format == int(Format::Wav) ? QStringLiteral("s.wav")
                                                                       : QStringLiteral("s.mp3"));
        QVERIFY(WriteTone(path, Format(format), 0.5, Rate, 2, 300.0, 0.5));
        ChannelSlot slot(*m_engine);
        PlaySoundFile(slot, path);
        QVERIFY(slot.handle() != 0);
        QVERIFY(slot.isPlaying());
        const QList<qint16> out = playedOutput(slot);
        const qint64 first = FirstLoudFrame(out);
        const qint64 last = LastLoudFrame(out);
        QVERIFY(first >= 0);
        // The whole half second, give or take the samples near zero at either end.
        QVERIFY2(std::abs((last - first + 1) - qint64(0.5 * Rate)) < 200,
                 qPrintable(QString::number(last - first + 1)));
    }

    void secondSoundOnSlotCutsFirst() {
        const QString a = m_dir.filePath(QStringLiteral("a.wav"));
        const QString b = m_dir.filePath(QStringLiteral("b.wav"));
        QVERIFY(WriteConstantWav(a, 1.0, 1000));
        QVERIFY(WriteConstantWav(b, 0.3, 2000));
        ChannelSlot slot(*m_engine);
        PlaySoundFile(slot, a);
        const SoundHandle firstStream = slot.handle();
        // The position is in bytes, 4 per 16-bit stereo frame, so 4 × 4410 waits for 4410 frames,
        // a tenth of a second, before the second sound starts.
        QTRY_VERIFY_WITH_TIMEOUT(m_engine->position(firstStream) >= 4 * 4410, 2000);
        PlaySoundFile(slot, b);
        // The replaced stream is released, not just stopped: the engine no longer knows a position
        // for it.
        QCOMPARE(m_engine->position(firstStream), -1); // released
        const QList<qint16> out = playedOutput(slot);
        const qint64 firstFrames = CountFrames(out, 1000);
        QVERIFY(firstFrames >= 4410);
        QVERIFY2(firstFrames < Rate / 2, qPrintable(QString::number(firstFrames)));
        QCOMPARE(CountFrames(out, 2000), qint64(0.3 * Rate));
        // No frame at 3000 shows that the two sounds on one slot never overlapped.
        QCOMPARE(CountFrames(out, 3000), 0);
    }

    void soundsOnTwoSlotsOverlap() {
        const QString word = m_dir.filePath(QStringLiteral("word.wav"));
        const QString click = m_dir.filePath(QStringLiteral("tip.wav"));
        QVERIFY(WriteConstantWav(word, 1.0, 1000));
        QVERIFY(WriteConstantWav(click, 0.1, 2000));
        ChannelSlot shared(*m_engine);
        ChannelSlot keySound(*m_engine);
        PlaySoundFile(shared, word);
        QTRY_VERIFY_WITH_TIMEOUT(m_engine->position(shared.handle()) >= 4 * 4410, 2000);
        PlaySoundFile(keySound, click);
        QTRY_VERIFY_WITH_TIMEOUT(!keySound.isPlaying(), 2000);
        // The word on the shared slot keeps playing through the click on the other slot.
        QVERIFY(shared.isPlaying());
        const QList<qint16> out = playedOutput(shared);
        // The click sounds entirely over the word.
        QCOMPARE(CountFrames(out, 3000), qint64(0.1 * Rate));
        // The one-second word sums with the 0.1 s click to 3000 and stays at 1000 for the other
        // 0.9 s. No frame at 2000 means none of the click sounded alone.
        QCOMPARE(CountFrames(out, 1000), qint64(0.9 * Rate));
        QCOMPARE(CountFrames(out, 2000), 0);
    }

    void missingOrBrokenFilePlaysNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << QStringLiteral("missing.mp3");
        QTest::newRow("not a sound") << QStringLiteral("broken.mp3");
    }
    void missingOrBrokenFilePlaysNothing() {
        QFETCH(QString, name);
        // Written for every row, so the missing row differs only in naming a file that does not
        // exist.
        QFile broken(m_dir.filePath(QStringLiteral("broken.mp3")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("ID3 but nothing else");
        broken.close();
        const QString before = m_dir.filePath(QStringLiteral("before.wav"));
        QVERIFY(WriteConstantWav(before, 1.0, 1000));
        ChannelSlot slot(*m_engine);
        PlaySoundFile(slot, before);
        const SoundHandle held = slot.handle();
        PlaySoundFile(slot, m_dir.filePath(name));
        QCOMPARE(slot.handle(), 0u);
        // A failed load still releases what the slot held before. It leaves the slot empty, so
        // play() has nothing to start.
        QCOMPARE(m_engine->position(held), -1);
        QVERIFY(!slot.play());
        QTest::qWait(100);
        m_engine.reset();
        // With the engine gone the file is complete. Less than half of the one-second sound in it
        // shows the sound was cut, not left playing.
        QVERIFY(CountFrames(ReadRawStereo(m_output), 1000) < Rate / 2);
    }

    void stopKeepsTheStreamAndPlayResumes() {
        const QString path = m_dir.filePath(QStringLiteral("long.wav"));
        QVERIFY(WriteConstantWav(path, 2.0, 700));
        ChannelSlot slot(*m_engine);
        PlaySoundFile(slot, path);
        const SoundHandle held = slot.handle();
        QTRY_VERIFY_WITH_TIMEOUT(m_engine->position(held) > 0, 2000);
        slot.stop();
        QCOMPARE(slot.handle(), held);
        QVERIFY(!slot.isPlaying());
        // stop() keeps the stream handle so play(true) can start it again without reloading. Only
        // release() frees the stream.
        QVERIFY(slot.play(true));
        QVERIFY(slot.isPlaying());
        slot.release();
        QCOMPARE(slot.handle(), 0u);
        QCOMPARE(m_engine->position(held), -1);
    }

    void wordAndFeedbackSoundsComeFromTheContentFolder_data() {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("default voice") << QString();
        QTest::newRow("second voice") << QStringLiteral("_2");
    }
    void wordAndFeedbackSoundsComeFromTheContentFolder() {
        QFETCH(QString, suffix);
        QTemporaryDir program;
        const ContentLayout layout(ContentPaths(program.path()), QStringLiteral("RJ"));
        const QString word = QStringLiteral("How are you?");
        // Written under the names the content folder uses, in a different letter case.
        const QString wordFile =
            program.filePath(QStringLiteral("DATA/rj/Sound/") + FileNameForm(word + suffix) +
                             QStringLiteral(".mp3"));
        // A recording of the same word for another suffix, which must not be chosen.
        const QString otherVoice =
            program.filePath(QStringLiteral("DATA/rj/Sound/") +
                             FileNameForm(word + QStringLiteral("_x")) + QStringLiteral(".mp3"));
        const QString feedback = program.filePath(QStringLiteral("DATA/SndSoft/move.mp3"));
        for (const QString &file : {wordFile, otherVoice, feedback}) {
            QVERIFY(QDir().mkpath(QFileInfo(file).path()));
            QVERIFY(WriteTone(file, Format::Mp3, 0.2));
        }

        SoundPlayback playback(*m_engine, layout);
        playback.setVoiceSuffix(suffix);
        // Canonical paths are compared so that only the file named matters, not how the returned
        // path is spelled.
        QCOMPARE(QFileInfo(playback.wordSoundPath(word)).canonicalFilePath(),
                 QFileInfo(wordFile).canonicalFilePath());
        playback.PlayWordSound(word);
        QVERIFY(playback.sharedChannel().isPlaying());
        playback.PlayWordSound(QStringLiteral("no such word"));
        // A word with no recording leaves the shared slot empty, not still holding the previous
        // word.
        QCOMPARE(playback.sharedChannel().handle(), 0u);

        // Without a slot argument, feedback plays on the shared slot. With one, it plays on that
        // slot and leaves the shared sound playing.
        playback.PlayFeedbackSound(QStringLiteral("move.mp3"));
        QVERIFY(playback.sharedChannel().isPlaying());
        ChannelSlot keySound(*m_engine);
        playback.PlayFeedbackSound(keySound, QStringLiteral("move.mp3"));
        QVERIFY(keySound.isPlaying());
        QVERIFY(playback.sharedChannel().isPlaying());
        playback.stopShared();
        QVERIFY(!playback.sharedChannel().isPlaying());
        // stopShared stops the sound without releasing its stream.
        QVERIFY(playback.sharedChannel().handle() != 0);
    }

    void secondVoiceFallsBackToTheDefaultRecording() {
        QTemporaryDir program;
        const ContentLayout layout(ContentPaths(program.path()), QStringLiteral("RJ"));
        const QString sounds = program.filePath(QStringLiteral("Data/RJ/sound/"));
        QVERIFY(QDir().mkpath(sounds));
        const QString plain =
            sounds + FileNameForm(QStringLiteral("apple")) + QStringLiteral(".mp3");
        const QString male =
            sounds + FileNameForm(QStringLiteral("pear_m")) + QStringLiteral(".mp3");
        const QString pearPlain =
            sounds + FileNameForm(QStringLiteral("pear")) + QStringLiteral(".mp3");
        for (const QString &file : {plain, male, pearPlain})
            QVERIFY(WriteTone(file, Format::Mp3, 0.1));
        const QString suffix = QStringLiteral("_m");
        // Only the default voice was recorded for "apple": it is used rather than nothing.
        QCOMPARE(WordSoundPath(layout, QStringLiteral("apple"), suffix), plain);
        // "pear" has its own recording in the chosen voice.
        QCOMPARE(WordSoundPath(layout, QStringLiteral("pear"), suffix), male);
        // With no suffix the plain recording is chosen, even though a suffixed one exists.
        QCOMPARE(WordSoundPath(layout, QStringLiteral("pear"), QString()), pearPlain);
    }

private:
    // Waits until the slot has played out, then closes the engine and reads what the disk
    // driver wrote.
    QList<qint16> playedOutput(ChannelSlot &slot) {
        // QTRY_VERIFY returns from its enclosing function on failure, which needs a void function,
        // so it runs in a lambda. A failure is still recorded, and the output is then read anyway.
        [&] {
            QTRY_VERIFY_WITH_TIMEOUT(!slot.isPlaying(), 5000);
        }();
        QTest::qWait(50); // the last block reaches the file
        // The slot's stream is released while the engine is still open.
        slot.release();
        m_engine->close();
        return ReadRawStereo(m_output);
    }

    QTemporaryDir m_dir;
    // Counts tests so each one writes to its own output file name.
    int m_run = 0;
    QString m_output;
    std::unique_ptr<DiskDriver> m_driver;
    std::unique_ptr<AudioEngine> m_engine;
};

// No GUI is needed, only a QCoreApplication event loop for the timed waits.
QTEST_GUILESS_MAIN(PlaybackTest)
#include "tst_playback.moc"
