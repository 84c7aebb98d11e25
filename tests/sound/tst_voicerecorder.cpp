/*
 * Tests VoiceRecorder, the record, replay and save panel, over a real AudioEngine.
 * RecordingDialogs is replaced by ModalDialogs, so tests read the boxes through shown and last()
 * and answer save dialogs by queueing names in saveFileNames. makeRecorder opens the engine's
 * output and recording device, then builds and sets up a recorder for one of three RecorderWindow
 * kinds, which differ in captions, texts, poll interval and bar limit. Tests call poll() directly
 * in place of the poll timer's tick. Where a DiskDriver is built, capture comes from a file the
 * test wrote, so recorded bytes can be compared exactly.
 */
#include "SoundTestSupport.h"
#include "common/RecordingDialogs.h"
#include "sound/VoiceRecorder.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>
#include <functional>
#include <memory>

using namespace SoundTest;

Q_DECLARE_METATYPE(RecorderWindow)

namespace {

// Builds the 44-byte PCM header expected for stereo 16-bit sound at 44100 Hz: byte rate 44100 * 4
// = 176400 and block align 4. For a 8864-byte image, the RIFF size is 8856 and the data size is
// 8820.
QByteArray expectedHeader(quint32 size) {
    QByteArray header;
    auto u32 = [&](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        header.append(b, 4);
    };
    auto u16 = [&](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        header.append(b, 2);
    };
    header.append("RIFF");
    u32(size - 8);
    header.append("WAVE");
    header.append("fmt ");
    u32(16);
    u16(1);
    u16(2);
    u32(44100);
    u32(176400);
    u16(4);
    u16(16);
    header.append("data");
    u32(size - 44);
    return header;
}

// Input for the disk driver: stereo 16-bit frames no two alike over a second.
QByteArray knownInput(int frames) {
    QByteArray bytes(frames * 4, '\0');
    for (int i = 0; i < frames; ++i) {
        // The left sample is i * 7 % 30000 + 100 and the right one is its negative counterpart
        // built from i * 13. The +100 offset keeps every sample away from zero, which lets the
        // scaling check compare them.
        qToLittleEndian(qint16(i * 7 % 30000 + 100), bytes.data() + 4 * i);
        qToLittleEndian(qint16(-(i * 13 % 30000) - 100), bytes.data() + 4 * i + 2);
    }
    return bytes;
}

// An error box is modal: timers go on firing while it is up. `whileShown` stands for them.
struct ModalDialogs : RecordingDialogs {
    std::function<void()> whileShown;
    // whileShown runs before the base error(), so a test can make a poll happen while the box
    // would still be open.
    void error(QWidget *parent, const QString &title, const QString &text) override {
        if (whileShown)
            whileShown();
        RecordingDialogs::error(parent, title, text);
    }
};

} // namespace

class VoiceRecorderTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        QVERIFY(m_dir.isValid());
        // Resets the box log, the queued names and whileShown, so that each test starts with no
        // shown boxes.
        m_dialogs = ModalDialogs();
    }
    void cleanup() {
        // The recorder holds a reference to the engine, so it is destroyed first; the driver goes
        // last.
        m_recorder.reset();
        m_engine.reset();
        m_driver.reset();
    }

    void valuesOfTheThreeWindows_data() {
        QTest::addColumn<RecorderWindow>("window");
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("play");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("barLimit");
        QTest::addColumn<QString>("saveTitle");
        // Click-to-read polls every 1000 ms with a bar limit of 212, word study every 100 ms with
        // a limit of 0, and word table every 100 ms with a limit of 369.
        QTest::newRow("click-to-read")
            << RecorderWindow::ClickToRead << QStringLiteral("录音") << QStringLiteral("播放")
            << QStringLiteral("点击“录音”，进行发音对比。") << 1000 << 212
            << QStringLiteral("保存录音");
        QTest::newRow("word study")
            << RecorderWindow::WordStudy << QStringLiteral("开始录音") << QStringLiteral("播放录音")
            << QStringLiteral("可点击“开始录音”，进行发音对比。") << 100 << 0
            << QStringLiteral("Save WAV...");
        QTest::newRow("word table")
            << RecorderWindow::WordTable << QStringLiteral("开始录音") << QStringLiteral("播放录音")
            << QStringLiteral("可点击上面的单词，朗读单词。") << 100 << 369
            << QStringLiteral("Save WAV...");
    }
    void valuesOfTheThreeWindows() {
        QFETCH(RecorderWindow, window);
        QFETCH(QString, record);
        QFETCH(QString, play);
        QFETCH(QString, hint);
        QFETCH(int, interval);
        QFETCH(int, barLimit);
        QFETCH(QString, saveTitle);
        makeRecorder(window);
        QCOMPARE(m_recorder->recordCaption(), record);
        QCOMPARE(m_recorder->values().playCaption, play);
        QCOMPARE(m_recorder->statusText(), hint);
        QCOMPARE(m_recorder->pollTimer()->interval(), interval);
        QCOMPARE(m_recorder->pollTimer()->objectName(), QStringLiteral("PosTimer"));
        QVERIFY(!m_recorder->isPolling());
        QCOMPARE(m_recorder->barLimit(), barLimit);
        QCOMPARE(m_recorder->values().saveTitle, saveTitle);
        // Play and Save start enabled even with nothing recorded; pressing them then shows a guard
        // box, as guardTextsWhileNothingIsRecorded shows.
        QVERIFY(m_recorder->playEnabled() && m_recorder->saveEnabled());
    }

    void setUpChoosesTheSwitchedOnInput() {
        makeRecorder(RecorderWindow::WordTable);
        QVERIFY(m_recorder->isAvailable());
        QStringList names;
        // Collects the engine's input names up to the first null one; the recorder must list
        // exactly these names.
        for (int i = 0; !m_engine->inputName(i).isNull(); ++i)
            names << m_engine->inputName(i);
        QCOMPARE(m_recorder->inputNames(), names);
        QVERIFY(m_recorder->chosenInput() >= 0);
        QVERIFY(!(m_engine->input(m_recorder->chosenInput())->flags & InputOffFlag));
        QCOMPARE(m_recorder->inputTypeText(), QStringLiteral("麦克风;话筒"));
        QCOMPARE(m_recorder->volumePosition(), 100);
        QCOMPARE(m_recorder->volumeText(), QStringLiteral("录音音量：100"));
    }

    void noSwitchedOnInputLeavesTheTypeUnknown() {
        openEngine();
        // Switches inputs off one by one until setInputEnabled fails, which happens at the first
        // index past the last input.
        for (int i = 0; m_engine->setInputEnabled(i, false); ++i) {
        }
        m_recorder =
            std::make_unique<VoiceRecorder>(*m_engine, m_dialogs, RecorderWindow::WordStudy, true);
        // setUp still succeeds here, but with no switched-on input nothing is chosen (-1) and
        // recording is unavailable.
        QVERIFY(m_recorder->setUp());
        QCOMPARE(m_recorder->chosenInput(), -1);
        QCOMPARE(m_recorder->inputTypeText(), QStringLiteral("未知录音设备"));
        QVERIFY(!m_recorder->isAvailable());
    }

    void unavailableRecording_data() {
        QTest::addColumn<bool>("flag");
        QTest::addColumn<bool>("deviceOpen");
        // Either a false flag or a recording device that was never opened makes setUp fail.
        QTest::newRow("flag clear") << false << true;
        QTest::newRow("device not open") << true << false;
    }
    void unavailableRecording() {
        QFETCH(bool, flag);
        QFETCH(bool, deviceOpen);
        m_engine = std::make_unique<AudioEngine>();
        QVERIFY(m_engine->open());
        if (deviceOpen)
            QVERIFY(m_engine->openRecording());
        m_recorder = std::make_unique<VoiceRecorder>(*m_engine, m_dialogs,
                                                     RecorderWindow::ClickToRead, flag);
        QVERIFY(!m_recorder->setUp());
        QVERIFY(!m_recorder->isAvailable());
    }

    void volume_data() {
        QTest::addColumn<float>("inputVolume");
        QTest::addColumn<int>("position");
        QTest::newRow("0.3") << 0.3f << 30;
        // The volume is scaled by 100 and halves round to even: 0.125 gives 12.5, which becomes
        // 12, and 0.375 gives 37.5, which becomes 38. Both values are exact in float.
        QTest::newRow("half rounds to even, down") << 0.125f << 12;
        QTest::newRow("half rounds to even, up") << 0.375f << 38;
        QTest::newRow("silent") << 0.0f << 0;
    }
    void volume() {
        QFETCH(float, inputVolume);
        QFETCH(int, position);
        makeRecorder(RecorderWindow::WordTable);
        const int chosen = m_recorder->chosenInput();
        m_engine->setInputVolume(chosen, inputVolume);
        m_recorder->updateInputInfo();
        QCOMPARE(m_recorder->volumePosition(), position);
        QCOMPARE(m_recorder->volumeText(), QStringLiteral("录音音量：%1").arg(position));

        // Setting the position writes back to the engine: 70 becomes a volume of 0.7 on the chosen
        // input.
        m_recorder->setVolumePosition(70);
        QCOMPARE(m_engine->input(chosen)->volume, 0.7f);
        QCOMPARE(m_recorder->volumeText(), QStringLiteral("录音音量：70"));
    }

    void inputTypeNames_data() {
        QTest::addColumn<quint32>("flags");
        QTest::addColumn<QString>("name");
        // The name depends on the top byte of the flags. 0x03010000, a microphone with another bit
        // set, keeps the microphone name, while 0 and all ones both give the unknown-device text.
        QTest::newRow("digital") << 0x01000000u << QStringLiteral("digital");
        QTest::newRow("line") << 0x02000000u << QStringLiteral("线路输入");
        QTest::newRow("microphone") << 0x03000000u << QStringLiteral("麦克风;话筒");
        QTest::newRow("microphone, off") << 0x03010000u << QStringLiteral("麦克风;话筒");
        QTest::newRow("midi") << 0x04000000u << QStringLiteral("midi synth");
        QTest::newRow("cd") << 0x05000000u << QStringLiteral("analog cd");
        QTest::newRow("phone") << 0x06000000u << QStringLiteral("telephone");
        QTest::newRow("speaker") << 0x07000000u << QStringLiteral("PC 扬声器");
        QTest::newRow("wave") << 0x08000000u << QStringLiteral("wave/pcm");
        QTest::newRow("aux") << 0x09000000u << QStringLiteral("aux");
        QTest::newRow("analog") << 0x0A000000u << QStringLiteral("analog");
        QTest::newRow("none") << 0x00000000u << QStringLiteral("未知录音设备");
        QTest::newRow("failed query") << 0xFFFFFFFFu << QStringLiteral("未知录音设备");
    }
    void inputTypeNames() {
        QFETCH(quint32, flags);
        QFETCH(QString, name);
        QCOMPARE(VoiceRecorder::InputTypeName(flags), name);
    }

    // The time shown grows by 1.0 s per tick in click-to-read and by 0.1 s in the word windows,
    // matching their 1000 ms and 100 ms poll intervals.
    void recordingTimeFollowsTicks_data() {
        QTest::addColumn<RecorderWindow>("window");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("click-to-read")
            << RecorderWindow::ClickToRead
            << QStringList{QStringLiteral("录音用时：1.0秒"), QStringLiteral("录音用时：2.0秒"),
                           QStringLiteral("录音用时：3.0秒")};
        QTest::newRow("word table")
            << RecorderWindow::WordTable
            << QStringList{QStringLiteral("录音用时：0.1秒"), QStringLiteral("录音用时：0.2秒"),
                           QStringLiteral("录音用时：0.3秒")};
        QTest::newRow("word study")
            << RecorderWindow::WordStudy
            << QStringList{QStringLiteral("录音用时：0.1秒"), QStringLiteral("录音用时：0.2秒"),
                           QStringLiteral("录音用时：0.3秒")};
    }
    void recordingTimeFollowsTicks() {
        QFETCH(RecorderWindow, window);
        QFETCH(QStringList, texts);
        makeRecorder(window);
        // A limit of 100 keeps the bar from filling within the three polls.
        m_recorder->setBarLimit(100);
        m_recorder->toggleRecording();
        QVERIFY(m_recorder->isRecording());
        QCOMPARE(m_recorder->recordCaption(), QStringLiteral("停止"));
        QVERIFY(!m_recorder->playEnabled() && !m_recorder->saveEnabled());
        QVERIFY(m_recorder->isPolling());
        for (int i = 0; i < texts.size(); ++i) {
            m_recorder->poll();
            QCOMPARE(m_recorder->statusText(), texts[i]);
            // Each poll widens the bar by one and counts one tick.
            QCOMPARE(m_recorder->barWidth(), i + 1);
            QCOMPARE(m_recorder->tickCount(), i + 1);
        }
        m_recorder->toggleRecording();
        QVERIFY(!m_recorder->isRecording());
        QVERIFY(!m_recorder->isPolling());
        QCOMPARE(m_recorder->recordCaption(), m_recorder->values().recordCaption);
        QVERIFY(m_recorder->playEnabled() && m_recorder->saveEnabled());
        // Stopping keeps the last time on the status line and restores the record caption and the
        // buttons.
        QCOMPARE(m_recorder->statusText(), texts.last());
    }

    void fullBarEndsTheRecording() {
        makeRecorder(RecorderWindow::WordTable);
        // With a limit of 3, three polls fill the bar and the fourth stops the recording. The tick
        // count resets to 0 while the bar width and the 0.3 s text remain, and a replay stream is
        // made.
        m_recorder->setBarLimit(3);
        m_recorder->toggleRecording();
        for (int i = 0; i < 3; ++i)
            m_recorder->poll();
        QVERIFY(m_recorder->isRecording());
        m_recorder->poll();
        QVERIFY(!m_recorder->isRecording());
        QVERIFY(!m_engine->isActive(m_recorder->recordingHandle()));
        QVERIFY(!m_recorder->isPolling());
        QCOMPARE(m_recorder->tickCount(), 0);
        QCOMPARE(m_recorder->barWidth(), 3);
        QCOMPARE(m_recorder->statusText(), QStringLiteral("录音用时：0.3秒"));
        QVERIFY(m_recorder->replayStream().handle() != 0);
        QVERIFY(m_recorder->playEnabled());
    }

    void recordsTheInputExactlyAndReplaysAndSaves() {
        const QString input = m_dir.filePath(QStringLiteral("in.raw"));
        const QByteArray known = knownInput(Rate);
        QFile file(input);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(known);
        file.close();
        m_driver = std::make_unique<DiskDriver>(m_dir.filePath(QStringLiteral("out.raw")), input);
        makeRecorder(RecorderWindow::WordTable);

        m_recorder->toggleRecording();
        QVERIFY(m_recorder->isRecording());
        // Waits until at least 0.2 s of 4-byte frames has arrived after the header; QTRY keeps the
        // event loop running meanwhile.
        QTRY_VERIFY_WITH_TIMEOUT(m_recorder->bufferSize() >= 44 + 4 * Rate / 5, 3000);
        m_recorder->poll();
        m_recorder->toggleRecording();
        QVERIFY(!m_recorder->isRecording());

        const QByteArray image = m_recorder->waveImage();
        QVERIFY(image.size() > 44 + 4 * Rate / 5);
        // At the default volume of 100, the image must be the expected header for its own length,
        // followed by the start of the input file.
        QCOMPARE(image.left(44), expectedHeader(quint32(image.size())));
        QCOMPARE(image.mid(44), known.left(image.size() - 44));

        // Replay: the poll shows the progress and stops at the end with 100 %.
        m_recorder->playRecording();
        QVERIFY(m_recorder->isPolling());
        QVERIFY(m_recorder->replayStream().isPlaying());
        m_recorder->poll();
        QVERIFY(QRegularExpression(QStringLiteral("^播放进度：\\d{1,2}%$"))
                    .match(m_recorder->statusText())
                    .hasMatch());
        QTRY_VERIFY_WITH_TIMEOUT(!m_recorder->replayStream().isPlaying(), 3000);
        m_recorder->poll();
        QCOMPARE(m_recorder->statusText(), QStringLiteral("播放进度：100%"));
        QVERIFY(!m_recorder->isPolling());

        const QString saved = m_dir.filePath(QStringLiteral("mine.wav"));
        // Writes a file under the same name first, so the check proves that saving replaces it
        // completely.
        QFile old(saved);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older file of that name");
        old.close();
        // The queued name answers the save dialog; the dialog is logged as SaveFile with the save
        // title and the filter.
        m_dialogs.saveFileNames.enqueue(saved);
        m_recorder->saveRecording();
        QCOMPARE(m_dialogs.last().kind, RecordingDialogs::Kind::SaveFile);
        QCOMPARE(m_dialogs.last().title, QStringLiteral("Save WAV..."));
        QCOMPARE(m_dialogs.last().text, VoiceRecorder::SaveFilter());
        QCOMPARE(ReadFile(saved), image);
    }

    void replayOfASmallRecordingNeverReaches99() {
        const QString input = m_dir.filePath(QStringLiteral("in.raw"));
        QFile file(input);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(knownInput(4096));
        file.close();
        // One capture block every 400 ms: stopping after the first leaves 1024 frames.
        m_driver =
            std::make_unique<DiskDriver>(m_dir.filePath(QStringLiteral("out.raw")), input, 400);
        makeRecorder(RecorderWindow::ClickToRead);
        m_recorder->toggleRecording();
        QTRY_VERIFY_WITH_TIMEOUT(m_recorder->bufferSize() > 44, 3000);
        m_recorder->poll(); // one tick: the status line leaves the idle hint
        m_recorder->toggleRecording();
        // 4096 data bytes are the 1024 stereo 16-bit frames of a single capture block.
        QCOMPARE(m_recorder->bufferSize(), 44 + 4096);
        m_recorder->playRecording();
        QTRY_VERIFY_WITH_TIMEOUT(!m_recorder->replayStream().isPlaying(), 3000);
        m_recorder->poll();
        // For this short recording, the poll after playback ends shows 98%. Polling stays on, and
        // the next poll still shows 98%.
        QCOMPARE(m_recorder->statusText(), QStringLiteral("播放进度：98%"));
        QVERIFY(m_recorder->isPolling());
        m_recorder->poll();
        QCOMPARE(m_recorder->statusText(), QStringLiteral("播放进度：98%"));
    }

    void inputVolumeScalesTheRecording() {
        const QString input = m_dir.filePath(QStringLiteral("in.raw"));
        const QByteArray known = knownInput(Rate);
        QFile file(input);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(known);
        file.close();
        m_driver = std::make_unique<DiskDriver>(m_dir.filePath(QStringLiteral("out.raw")), input);
        makeRecorder(RecorderWindow::WordStudy);
        // Position 50 halves each sample, within 1 for rounding; only the first 8 samples, 4
        // frames, are compared.
        m_recorder->setVolumePosition(50);
        m_recorder->toggleRecording();
        QTRY_VERIFY_WITH_TIMEOUT(m_recorder->bufferSize() >= 44 + 4096, 3000);
        m_recorder->toggleRecording();
        const QByteArray image = m_recorder->waveImage();
        for (int i = 0; i < 8; ++i) {
            const qint16 in = qFromLittleEndian<qint16>(known.constData() + 2 * i);
            const qint16 out = qFromLittleEndian<qint16>(image.constData() + 44 + 2 * i);
            QVERIFY(std::abs(out - in / 2) <= 1);
        }
    }

    void guardTextsWhileNothingIsRecorded_data() {
        QTest::addColumn<RecorderWindow>("window");
        QTest::addColumn<QString>("guard");
        QTest::newRow("click-to-read")
            << RecorderWindow::ClickToRead
            << QStringLiteral("请先点击左侧的“录音”按钮，录制你的句子发音！\r\r\r录完自己的发音后，"
                              "可进行播放与保存！");
        // The two word windows share one guard text, and click-to-read has its own.
        const QString wordGuard =
            QStringLiteral("请先点击左侧的“开始录音”按钮，录制您的单词发音！\r\r\r录完自己的单词"
                           "发音后，可进行播放与保存！");
        QTest::newRow("word study") << RecorderWindow::WordStudy << wordGuard;
        QTest::newRow("word table") << RecorderWindow::WordTable << wordGuard;
    }
    void guardTextsWhileNothingIsRecorded() {
        QFETCH(RecorderWindow, window);
        QFETCH(QString, guard);
        makeRecorder(window);
        // With nothing recorded, Play shows an Information box and does not start polling; Save
        // then shows a second box with the same text.
        m_recorder->playRecording();
        QCOMPARE(m_dialogs.shown.size(), 1);
        QCOMPARE(m_dialogs.last().kind, RecordingDialogs::Kind::Information);
        QCOMPARE(m_dialogs.last().title, QStringLiteral("播放说明！"));
        QCOMPARE(m_dialogs.last().text, guard);
        QVERIFY(!m_recorder->isPolling());
        m_recorder->saveRecording();
        QCOMPARE(m_dialogs.shown.size(), 2);
        QCOMPARE(m_dialogs.last().title, QStringLiteral("保存说明！"));
        QCOMPARE(m_dialogs.last().text, guard);
    }

    void recordingWithNoInputChosen_data() {
        QTest::addColumn<RecorderWindow>("window");
        QTest::addColumn<bool>("pollKeepsRunning");
        QTest::newRow("click-to-read") << RecorderWindow::ClickToRead << true;
        QTest::newRow("word study") << RecorderWindow::WordStudy << false;
    }
    void recordingWithNoInputChosen() {
        QFETCH(RecorderWindow, window);
        QFETCH(bool, pollKeepsRunning);
        makeRecorder(window);
        // With no input chosen, toggling starts polling but not recording, and the buffer stays
        // empty. One poll keeps polling in click-to-read but stops it in word study, and either
        // way the idle hint stays.
        m_recorder->chooseInput(-1);
        m_recorder->toggleRecording();
        QVERIFY(m_recorder->isPolling());
        QVERIFY(!m_recorder->isRecording());
        QCOMPARE(m_recorder->bufferSize(), 0);
        m_recorder->poll();
        QCOMPARE(m_recorder->isPolling(), pollKeepsRunning);
        QCOMPARE(m_recorder->statusText(), m_recorder->values().idleHint);
        m_recorder->playRecording();
        QCOMPARE(m_dialogs.last().title, QStringLiteral("播放说明！"));
    }

    void recordingThatCannotStartShowsTheError() {
        makeRecorder(RecorderWindow::ClickToRead);
        // The recording device is closed before the start, so the start fails: one Error box
        // appears and the buffer stays empty.
        m_engine->closeRecording();
        m_recorder->toggleRecording();
        QCOMPARE(m_dialogs.shown.size(), 1);
        QCOMPARE(m_dialogs.last().kind, RecordingDialogs::Kind::Error);
        QCOMPARE(m_dialogs.last().text,
                 QStringLiteral("不能录音，请检查您的声卡设备或相关驱动是否正确安装!"));
        QCOMPARE(m_recorder->bufferSize(), 0);
        QVERIFY(!m_recorder->isRecording());
    }

    void pollDuringTheErrorBoxKeepsTheIdleHint() {
        makeRecorder(RecorderWindow::ClickToRead);
        m_engine->closeRecording();
        // Polls while the error box is up, as a timer would under a modal box; neither this poll
        // nor the later one may replace the idle hint.
        m_dialogs.whileShown = [this] {
            m_recorder->poll();
        };
        m_recorder->toggleRecording();
        m_recorder->poll();
        // No progress figure of a recording that never started; the buttons still explain.
        QCOMPARE(m_recorder->statusText(), m_recorder->values().idleHint);
        m_recorder->playRecording();
        QCOMPARE(m_dialogs.last().title, QStringLiteral("播放说明！"));
    }

    // A recording is held and saved; the next one cannot start. The panel then shows that
    // nothing is recorded, and neither Play nor Save acts on the lost recording: the saved
    // file keeps it.
    void failedRestartLeavesNoRecording_data() {
        QTest::addColumn<RecorderWindow>("window");
        QTest::newRow("click-to-read") << RecorderWindow::ClickToRead;
        QTest::newRow("word study") << RecorderWindow::WordStudy;
        QTest::newRow("word table") << RecorderWindow::WordTable;
    }
    void failedRestartLeavesNoRecording() {
        QFETCH(RecorderWindow, window);
        makeRecorder(window);
        m_recorder->setBarLimit(50);
        m_recorder->toggleRecording();
        // Waits for more than one 4096-byte block; the poll puts a recording time on the status
        // line before the stop.
        QTRY_VERIFY_WITH_TIMEOUT(m_recorder->bufferSize() > 44 + 4096, 3000);
        m_recorder->poll();
        m_recorder->toggleRecording();
        QVERIFY(m_recorder->statusText().startsWith(QStringLiteral("录音用时：")));
        const QString saved = m_dir.filePath(QStringLiteral("earlier.wav"));
        m_dialogs.saveFileNames.enqueue(saved);
        m_recorder->saveRecording();
        const QByteArray earlier = ReadFile(saved);
        QVERIFY(earlier.size() > 44 + 4096);

        m_engine->closeRecording(); // the device is gone
        m_recorder->toggleRecording();
        QCOMPARE(m_dialogs.last().kind, RecordingDialogs::Kind::Error);
        QCOMPARE(m_dialogs.last().text, VoiceRecorder::CannotRecordText());
        QVERIFY(!m_recorder->isRecording());
        QCOMPARE(m_recorder->statusText(), m_recorder->values().idleHint);
        // A failed restart clears the panel: idle hint, empty bar, record caption, no polling and
        // no replay stream (handle 0). Play and Save stay enabled so that they can show their
        // guards.
        QCOMPARE(m_recorder->barWidth(), 0);
        QCOMPARE(m_recorder->recordCaption(), m_recorder->values().recordCaption);
        QVERIFY(!m_recorder->isPolling());
        QVERIFY(m_recorder->playEnabled() && m_recorder->saveEnabled());
        QCOMPARE(m_recorder->replayStream().handle(), 0u);

        const qsizetype boxes = m_dialogs.shown.size();
        m_recorder->playRecording();
        QCOMPARE(m_dialogs.shown.size(), boxes + 1);
        QCOMPARE(m_dialogs.last().title, VoiceRecorder::PlayGuardTitle());
        QCOMPARE(m_dialogs.last().text, m_recorder->values().guardText);
        QVERIFY(!m_recorder->isPolling());
        m_dialogs.saveFileNames.enqueue(saved);
        m_recorder->saveRecording();
        QCOMPARE(m_dialogs.shown.size(), boxes + 2);
        QCOMPARE(m_dialogs.last().title, VoiceRecorder::SaveGuardTitle());
        // The queued name is still there, so Save never opened a file dialog, and the earlier file
        // is unchanged.
        QCOMPARE(m_dialogs.saveFileNames.size(), 1); // no file was asked for
        QCOMPARE(ReadFile(saved), earlier);
    }

    // A recording stopped before the device delivered any sound holds the header alone: Play
    // and Save treat it as no recording, and Save must not write it over a file.
    void recordingWithoutSoundIsNoRecording() {
        const QString input = m_dir.filePath(QStringLiteral("in.raw"));
        QFile file(input);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(knownInput(8192));
        file.close();
        // The disk driver delivers its first block after a second.
        m_driver =
            std::make_unique<DiskDriver>(m_dir.filePath(QStringLiteral("out.raw")), input, 1000);
        makeRecorder(RecorderWindow::WordTable);
        m_recorder->setBarLimit(50);
        // An earlier recording leaves its time on the status line.
        m_recorder->toggleRecording();
        // The first block arrives after a second, so this wait gives the earlier recording some
        // sound.
        QTRY_VERIFY_WITH_TIMEOUT(m_recorder->bufferSize() > 44, 3000);
        m_recorder->poll();
        m_recorder->toggleRecording();
        const QString saved = m_dir.filePath(QStringLiteral("earlier.wav"));
        m_dialogs.saveFileNames.enqueue(saved);
        m_recorder->saveRecording();
        const QByteArray earlier = ReadFile(saved);
        QVERIFY(earlier.size() > 44);

        // The second recording is stopped before any block arrives, so the buffer holds only the
        // 44-byte header; Save and Play both answer with their guards.
        m_recorder->toggleRecording();
        QVERIFY(m_recorder->isRecording());
        m_recorder->toggleRecording();
        QCOMPARE(m_recorder->bufferSize(), 44);
        m_dialogs.saveFileNames.enqueue(saved);
        m_recorder->saveRecording();
        QCOMPARE(m_dialogs.last().title, VoiceRecorder::SaveGuardTitle());
        QCOMPARE(ReadFile(saved), earlier);
        m_recorder->playRecording();
        QCOMPARE(m_dialogs.last().title, VoiceRecorder::PlayGuardTitle());
    }

    void recordingThatCannotBeReplayedShowsTheError() {
        makeRecorder(RecorderWindow::ClickToRead);
        m_recorder->toggleRecording();
        QVERIFY(m_recorder->isRecording());
        // With the engine closed during recording, stopping cannot build a replay stream: an Error
        // box appears and Play is disabled.
        m_engine->close(); // no output: no stream can be made of the recording
        m_recorder->toggleRecording();
        QVERIFY(!m_recorder->isRecording());
        QCOMPARE(m_dialogs.last().kind, RecordingDialogs::Kind::Error);
        QCOMPARE(m_dialogs.last().text,
                 QStringLiteral("不能创建录音，请检查您的声卡设备或相关驱动是否正确安装!"));
        QVERIFY(!m_recorder->playEnabled());
    }

    void recordingAgainDiscardsThePreviousRecording() {
        makeRecorder(RecorderWindow::WordTable);
        m_recorder->toggleRecording();
        // Waits for more than 8192 data bytes, so the first recording is clearly longer than the
        // one that replaces it.
        QTRY_VERIFY_WITH_TIMEOUT(m_recorder->bufferSize() > 44 + 8192, 3000);
        m_recorder->toggleRecording();
        const SoundHandle firstReplay = m_recorder->replayStream().handle();
        QVERIFY(firstReplay != 0);
        // Starting again discards the first replay stream (its position reads -1), clears the
        // handle, shortens the buffer and empties the bar.
        m_recorder->toggleRecording();
        QCOMPARE(m_engine->position(firstReplay), -1);
        QCOMPARE(m_recorder->replayStream().handle(), 0u);
        QVERIFY(m_recorder->bufferSize() < 44 + 8192);
        QCOMPARE(m_recorder->barWidth(), 0);
        m_recorder->toggleRecording();
        const QByteArray image = m_recorder->waveImage();
        // The header of the new image must match the new image's own length, not the old one.
        QCOMPARE(image.left(44), expectedHeader(quint32(image.size())));
    }

    void panelResetOfTheWordStudyWindow() {
        makeRecorder(RecorderWindow::WordStudy);
        m_recorder->setBarLimit(50);
        m_recorder->toggleRecording();
        m_recorder->poll();
        // resetPanel stops recording and polling, zeroes the ticks and the bar, and restores the
        // idle hint and caption. It also forgets the recording, so Save then shows its guard.
        m_recorder->resetPanel();
        QVERIFY(!m_recorder->isRecording());
        QVERIFY(!m_engine->isActive(m_recorder->recordingHandle()));
        QVERIFY(!m_recorder->isPolling());
        QCOMPARE(m_recorder->tickCount(), 0);
        QCOMPARE(m_recorder->barWidth(), 0);
        QCOMPARE(m_recorder->statusText(), m_recorder->values().idleHint);
        QCOMPARE(m_recorder->recordCaption(), QStringLiteral("开始录音"));
        QVERIFY(m_recorder->playEnabled() && m_recorder->saveEnabled());
        m_recorder->saveRecording();
        QCOMPARE(m_dialogs.last().title, QStringLiteral("保存说明！"));
    }

    void closingTheWindow_data() {
        QTest::addColumn<RecorderWindow>("window");
        QTest::addColumn<bool>("showsIdleHint");
        // Closing stops recording and polling in every window and keeps the replay stream; only
        // word study puts the idle hint back.
        QTest::newRow("click-to-read") << RecorderWindow::ClickToRead << false;
        QTest::newRow("word study") << RecorderWindow::WordStudy << true;
        QTest::newRow("word table") << RecorderWindow::WordTable << false;
    }
    void closingTheWindow() {
        QFETCH(RecorderWindow, window);
        QFETCH(bool, showsIdleHint);
        makeRecorder(window);
        m_recorder->setBarLimit(50);
        m_recorder->toggleRecording();
        QTRY_VERIFY_WITH_TIMEOUT(m_recorder->bufferSize() > 44, 3000);
        m_recorder->poll();
        m_recorder->closeWindow();
        QVERIFY(!m_recorder->isRecording());
        QVERIFY(!m_engine->isActive(m_recorder->recordingHandle()));
        QVERIFY(!m_recorder->isPolling());
        QCOMPARE(m_recorder->tickCount(), 0);
        QVERIFY(m_recorder->replayStream().handle() != 0);
        QCOMPARE(m_recorder->statusText() == m_recorder->values().idleHint, showsIdleHint);
    }

    void clickToReadStopsItsReplayOnClose() {
        makeRecorder(RecorderWindow::ClickToRead);
        m_recorder->toggleRecording();
        // Waits for more than 44100 data bytes, so there is enough sound for the replay to still
        // be playing at the check.
        QTRY_VERIFY_WITH_TIMEOUT(m_recorder->bufferSize() > 44 + 44100, 3000);
        m_recorder->poll();
        m_recorder->toggleRecording();
        m_recorder->playRecording();
        QVERIFY(m_recorder->replayStream().isPlaying());
        m_recorder->closeWindow();
        QVERIFY(!m_recorder->replayStream().isPlaying());
    }

    void saveFailures_data() {
        QTest::addColumn<RecorderWindow>("window");
        QTest::addColumn<bool>("reported");
        QTest::newRow("click-to-read") << RecorderWindow::ClickToRead << true;
        QTest::newRow("word study") << RecorderWindow::WordStudy << false;
        QTest::newRow("word table") << RecorderWindow::WordTable << true;
    }
    void saveFailures() {
        QFETCH(RecorderWindow, window);
        QFETCH(bool, reported);
        makeRecorder(window);
        m_recorder->setBarLimit(50);
        m_recorder->toggleRecording();
        QTRY_VERIFY_WITH_TIMEOUT(m_recorder->bufferSize() > 44, 3000);
        m_recorder->poll();
        m_recorder->toggleRecording();
        // Cancelled: nothing written, nothing said.
        m_recorder->saveRecording();
        QCOMPARE(m_dialogs.shown.size(), 1);
        // A path inside missing folders cannot be written: it adds a second dialog, plus an Error
        // box in click-to-read and word table, while word study reports nothing.
        m_dialogs.saveFileNames.enqueue(m_dir.filePath(QStringLiteral("no/such/folder/x.wav")));
        m_recorder->saveRecording();
        QCOMPARE(m_dialogs.shown.size(), reported ? 3 : 2);
        if (reported)
            QCOMPARE(m_dialogs.last().kind, RecordingDialogs::Kind::Error);
    }

    void destroyingTheWordWindowsReleasesTheDevice_data() {
        QTest::addColumn<RecorderWindow>("window");
        QTest::addColumn<bool>("released");
        // Destroying a recorder mid-recording closes the recording device in the word windows but
        // leaves it open in click-to-read.
        QTest::newRow("click-to-read") << RecorderWindow::ClickToRead << false;
        QTest::newRow("word study") << RecorderWindow::WordStudy << true;
        QTest::newRow("word table") << RecorderWindow::WordTable << true;
    }
    void destroyingTheWordWindowsReleasesTheDevice() {
        QFETCH(RecorderWindow, window);
        QFETCH(bool, released);
        makeRecorder(window);
        m_recorder->toggleRecording(); // a recording in progress must end safely
        m_recorder.reset();
        QCOMPARE(m_engine->isRecordingOpen(), !released);
    }

private:
    // Opens output and then the recording device; noSwitchedOnInput and unavailableRecording build
    // their engines or recorders themselves so that they can change these steps.
    void openEngine() {
        m_engine = std::make_unique<AudioEngine>();
        QVERIFY(m_engine->open());
        QVERIFY(m_engine->openRecording());
    }
    void makeRecorder(RecorderWindow window) {
        openEngine();
        // The true flag lets setUp succeed when the recording device is open.
        m_recorder = std::make_unique<VoiceRecorder>(*m_engine, m_dialogs, window, true);
        QVERIFY(m_recorder->setUp());
    }

    QTemporaryDir m_dir;
    ModalDialogs m_dialogs;
    std::unique_ptr<DiskDriver> m_driver;
    std::unique_ptr<AudioEngine> m_engine;
    std::unique_ptr<VoiceRecorder> m_recorder;
};

QTEST_GUILESS_MAIN(VoiceRecorderTest)
#include "tst_voicerecorder.moc"
