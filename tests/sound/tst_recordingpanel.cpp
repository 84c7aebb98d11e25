/*
 * Drives RecordingPanel as each RecorderWindow kind builds it, on an AudioEngine opened for
 * playback and recording in init. makePanel puts a new panel in a fresh host widget and calls
 * setUp. The tests then find child widgets by object name, click the buttons and step the recorder
 * by hand with poll(). Dialogs the panel raises go to the RecordingDialogs member, which records
 * their kind and title in shown, so tests can count and read them. The pure helpers
 * InputDisplayName and ShownBarWidth are checked with data rows alone.
 */
#include "common/RecordingDialogs.h"
#include "sound/RecordingPanel.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <memory>

// Lets RecorderWindow be a QTest column type.
Q_DECLARE_METATYPE(RecorderWindow)

// The recording panel widget as the three windows carry it.
class RecordingPanelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        // Made fresh for each test so that shown counts only this test's dialogs.
        m_dialogs = RecordingDialogs();
        m_engine = std::make_unique<AudioEngine>();
        QVERIFY(m_engine->open());
        QVERIFY(m_engine->openRecording());
    }
    void cleanup() {
        // Deleting the host deletes the panel, its child, and does so before the engine the panel
        // was built on goes.
        delete m_host;
        m_host = nullptr;
        m_engine.reset();
    }

    void controls_data() {
        QTest::addColumn<RecorderWindow>("window");
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("play");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<int>("bevelWidth"); // 0: no Bevel1
        QTest::newRow("click-to-read")
            << RecorderWindow::ClickToRead << QStringLiteral("录音") << QStringLiteral("播放")
            << QStringLiteral("点击“录音”，进行发音对比。") << 214;
        QTest::newRow("word study")
            << RecorderWindow::WordStudy << QStringLiteral("开始录音") << QStringLiteral("播放录音")
            << QStringLiteral("可点击“开始录音”，进行发音对比。") << 0;
        QTest::newRow("word table")
            << RecorderWindow::WordTable << QStringLiteral("开始录音") << QStringLiteral("播放录音")
            << QStringLiteral("可点击上面的单词，朗读单词。") << 371;
    }
    void controls() {
        QFETCH(RecorderWindow, window);
        QFETCH(QString, record);
        QFETCH(QString, play);
        QFETCH(QString, hint);
        QFETCH(int, bevelWidth);
        // The second argument says recording is available.
        makePanel(window, true);
        QCOMPARE(m_panel->objectName(), QStringLiteral("pnlrec"));
        QCOMPARE(button("bRecord")->text(), record);
        QCOMPARE(button("bPlay")->text(), play);
        QVERIFY(button("bSave"));
        QCOMPARE(label("lPos")->text(), hint);
        // Nothing has been recorded yet, so the progress bar starts with no width.
        QCOMPARE(label("lblprogro")->width(), 0);
        QVERIFY(m_panel->findChild<QWidget *>(QStringLiteral("pnl_rec")));
        QVERIFY(m_panel->findChild<QTimer *>(QStringLiteral("PosTimer")));
        auto *bevel = m_panel->findChild<QFrame *>(QStringLiteral("Bevel1"));
        // Per the rows, only the word study window has no bevel.
        QCOMPARE(bevel != nullptr, bevelWidth > 0);
        if (bevel)
            QCOMPARE(bevel->width(), bevelWidth);

        auto *inputs = m_panel->findChild<QComboBox *>(QStringLiteral("ComboBox1"));
        QVERIFY(inputs);
        // The input list has one entry per recorder input, with the recorder's chosen input
        // selected.
        QCOMPARE(inputs->count(), m_panel->recorder().inputNames().size());
        QCOMPARE(inputs->currentIndex(), m_panel->recorder().chosenInput());
        auto *volume = m_panel->findChild<QSlider *>(QStringLiteral("TrackBar1"));
        QVERIFY(volume);
        QCOMPARE(volume->minimum(), 0);
        QCOMPARE(volume->maximum(), 100);
        QCOMPARE(volume->value(), 100);
        QCOMPARE(label("lblsound")->text(), QStringLiteral("录音音量：100"));
        QCOMPARE(label("lblsoundinfo")->text(), QStringLiteral("麦克风;话筒"));
    }

    void unavailableRecordingHidesTheControls_data() {
        QTest::addColumn<RecorderWindow>("window");
        QTest::newRow("click-to-read") << RecorderWindow::ClickToRead;
        QTest::newRow("word study") << RecorderWindow::WordStudy;
        QTest::newRow("word table") << RecorderWindow::WordTable;
    }
    void unavailableRecordingHidesTheControls() {
        QFETCH(RecorderWindow, window);
        makePanel(window, false);
        checkHidden(window);
    }

    void unknownInputTypeHidesTheControls_data() { unavailableRecordingHidesTheControls_data(); }
    void unknownInputTypeHidesTheControls() {
        QFETCH(RecorderWindow, window);
        // Disables input after input until the engine refuses an index, so no usable input
        // remains.
        for (int i = 0; m_engine->setInputEnabled(i, false); ++i) {
        }
        makePanel(window, true);
        // The word table hides them at creation, the other two when they are shown.
        if (window != RecorderWindow::WordTable) {
            QVERIFY(!m_panel->isHidden());
            // Called by hand here in place of the panel being shown.
            m_panel->checkInputType();
        }
        checkHidden(window);
    }

    void inputDisplayName_data() {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("shown");
        // The sound layer's default-device name and an empty name both map to one default label.
        // Any other name, monitors included, is shown unchanged.
        QTest::newRow("the sound layer's default") << "System audio capture device"
                                                   << "默认录音设备";
        QTest::newRow("no name") << ""
                                 << "默认录音设备";
        QTest::newRow("a named device") << "Built-in Audio Analog Stereo"
                                        << "Built-in Audio Analog Stereo";
        QTest::newRow("a monitor") << "Monitor of Built-in Audio"
                                   << "Monitor of Built-in Audio";
    }
    void inputDisplayName() {
        QFETCH(QString, device);
        QTEST(VoiceRecorder::InputDisplayName(device), "shown");
    }

    void inputListShowsDisplayNames() {
        makePanel(RecorderWindow::WordTable, true);
        auto *inputs = m_panel->findChild<QComboBox *>(QStringLiteral("ComboBox1"));
        const QStringList names = m_panel->recorder().inputNames();
        QVERIFY(!names.isEmpty());
        QCOMPARE(inputs->count(), names.size());
        for (int i = 0; i < names.size(); ++i) {
            QCOMPARE(inputs->itemText(i), VoiceRecorder::InputDisplayName(names[i]));
            // No raw default-device name reaches the list.
            QVERIFY(!inputs->itemText(i).contains(QStringLiteral("System audio")));
        }
        // Choosing an entry still chooses that device.
        inputs->setCurrentIndex(names.size() - 1);
        // The list keeps the recorder's order, so the index chosen in the list is the index into
        // the recorder's own names.
        QCOMPARE(m_panel->recorder().chosenInput(), names.size() - 1);
    }

    void buttonsDriveTheRecorder() {
        makePanel(RecorderWindow::WordTable, true);
        QPushButton *record = button("bRecord");
        // While recording, Play and Save are disabled and the record button shows its stop text.
        record->click();
        QVERIFY(m_panel->isRecording());
        QCOMPARE(record->text(), QStringLiteral("停止"));
        QVERIFY(!button("bPlay")->isEnabled());
        QVERIFY(!button("bSave")->isEnabled());
        // Polled by hand: two polls show 0.2 seconds in the status line and a bar 2 pixels wide.
        m_panel->recorder().poll();
        m_panel->recorder().poll();
        QCOMPARE(label("lPos")->text(), QStringLiteral("录音用时：0.2秒"));
        QCOMPARE(label("lblprogro")->width(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(m_panel->recorder().bufferSize() > 44, 3000); // some sound
        record->click();
        QVERIFY(!m_panel->isRecording());
        QCOMPARE(record->text(), QStringLiteral("开始录音"));
        QVERIFY(button("bPlay")->isEnabled());
        QVERIFY(button("bSave")->isEnabled());
        // Playing a finished recording starts the recorder's polling and raises no dialog.
        button("bPlay")->click();
        QVERIFY(m_panel->recorder().isPolling());
        QVERIFY(m_dialogs.shown.isEmpty());
    }

    void guardBoxBelongsToThePanel() {
        makePanel(RecorderWindow::ClickToRead, true);
        // With nothing recorded, Save raises exactly one notice, through the panel's own dialogs.
        button("bSave")->click();
        QCOMPARE(m_dialogs.shown.size(), 1);
        QCOMPARE(m_dialogs.last().title, QStringLiteral("保存说明！"));
    }

    // What the learner sees after a recording could not start again: the earlier recording's
    // time and bar are gone, and Play explains itself.
    void failedRestartShowsNoRecording() {
        makePanel(RecorderWindow::ClickToRead, true);
        // With a bar limit set, the recording below leaves a bar wider than zero, which the failed
        // restart must then clear.
        m_panel->recorder().setBarLimit(50);
        button("bRecord")->click();
        QTRY_VERIFY_WITH_TIMEOUT(m_panel->recorder().bufferSize() > 44, 3000);
        m_panel->recorder().poll();
        button("bRecord")->click();
        QVERIFY(label("lPos")->text().startsWith(QStringLiteral("录音用时：")));
        QVERIFY(label("lblprogro")->width() > 0);

        // Closing recording on the engine makes the next start fail.
        m_engine->closeRecording();
        button("bRecord")->click();
        QCOMPARE(m_dialogs.last().kind, RecordingDialogs::Kind::Error);
        QCOMPARE(label("lPos")->text(), QStringLiteral("点击“录音”，进行发音对比。"));
        QCOMPARE(label("lblprogro")->width(), 0);
        QCOMPARE(button("bRecord")->text(), QStringLiteral("录音"));
        // Play and Save stay enabled after the failure. Play then raises its notice instead of
        // playing.
        QVERIFY(button("bPlay")->isEnabled() && button("bSave")->isEnabled());
        button("bPlay")->click();
        QCOMPARE(m_dialogs.last().title, QStringLiteral("播放说明！"));
    }

    void volumeTrackBar() {
        makePanel(RecorderWindow::WordStudy, true);
        auto *volume = m_panel->findChild<QSlider *>(QStringLiteral("TrackBar1"));
        volume->setValue(40);
        QCOMPARE(label("lblsound")->text(), QStringLiteral("录音音量：40"));
        // The slider's 0 to 100 maps to the chosen input's volume, so 40 becomes 0.4.
        QCOMPARE(m_engine->input(m_panel->recorder().chosenInput())->volume, 0.4f);
    }

    void bevelNarrowsWithThePanel_data() {
        QTest::addColumn<RecorderWindow>("window");
        QTest::addColumn<int>("panelWidth");
        QTest::addColumn<int>("bevelWidth");
        QTest::newRow("word table, room for the full bevel")
            << RecorderWindow::WordTable << 420 << 371;
        // A bevel width of 0 in these rows means the width itself is not checked, only that the
        // bevel stays inside the panel.
        QTest::newRow("word table, narrow word panel") << RecorderWindow::WordTable << 300 << 0;
        QTest::newRow("click-to-read, narrow") << RecorderWindow::ClickToRead << 200 << 0;
    }
    void bevelNarrowsWithThePanel() {
        // A narrow panel (the word table on a 1024-pixel screen) keeps its bar inside it.
        QFETCH(RecorderWindow, window);
        QFETCH(int, panelWidth);
        QFETCH(int, bevelWidth);
        makePanel(window, true);
        m_host->resize(panelWidth, 300);
        m_panel->setGeometry(0, 0, panelWidth, 300);
        m_host->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_host));
        auto *bevel = m_panel->findChild<QFrame *>(QStringLiteral("Bevel1"));
        QVERIFY(bevel);
        QVERIFY2(
            m_panel->rect().contains(bevel->geometry()),
            qPrintable(
                QStringLiteral("bevel %1 px wide from %2").arg(bevel->width()).arg(bevel->x())));
        if (bevelWidth > 0)
            QCOMPARE(bevel->width(), bevelWidth);
        // The longest recording does not shrink with the bevel.
        QCOMPARE(m_panel->recorder().barLimit(), m_panel->recorder().values().bevelWidth - 2);
    }

    void shownBarWidth_data() {
        QTest::addColumn<int>("bar");
        QTest::addColumn<int>("fullBevel");
        QTest::addColumn<int>("bevel");
        QTest::addColumn<int>("shown");
        // The rows agree with the bar scaled by bevel over full bevel and truncated. For example,
        // 369 × 186 / 371 ≈ 184.997 gives 184. A full bevel of 0 leaves the bar unchanged.
        QTest::newRow("full bevel") << 200 << 371 << 371 << 200;
        QTest::newRow("half the room") << 369 << 371 << 186 << 184;
        QTest::newRow("empty bar") << 0 << 371 << 120 << 0;
        QTest::newRow("no bevel") << 50 << 0 << 0 << 50;
    }
    void shownBarWidth() {
        QFETCH(int, bar);
        QFETCH(int, fullBevel);
        QFETCH(int, bevel);
        QFETCH(int, shown);
        QCOMPARE(RecordingPanel::ShownBarWidth(bar, fullBevel, bevel), shown);
    }

    void wordStudyBarIsBoundedByTheStatusLine() {
        makePanel(RecorderWindow::WordStudy, true);
        m_host->resize(300, 200);
        m_panel->resize(300, 200);
        m_host->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_host));
        QVERIFY(label("lPos")->width() > 100);
        // In the word study window the bar's limit follows the status label's width.
        QCOMPARE(m_panel->recorder().barLimit(), label("lPos")->width());
    }

private:
    void makePanel(RecorderWindow window, bool available) {
        // Placed in a window, as the three windows do, so that hiding is the panel's own doing.
        delete m_host;
        m_host = new QWidget;
        m_panel = new RecordingPanel(*m_engine, m_dialogs, window, available, m_host);
        m_panel->setUp();
    }
    QPushButton *button(const char *name) const {
        return m_panel->findChild<QPushButton *>(QString::fromLatin1(name));
    }
    QLabel *label(const char *name) const {
        return m_panel->findChild<QLabel *>(QString::fromLatin1(name));
    }
    void checkHidden(RecorderWindow window) {
        // The word table keeps its panel and status line, hides the record, play and save buttons
        // and the pnl_rec area, and shows its word hint. The other windows hide the whole panel.
        if (window == RecorderWindow::WordTable) {
            QVERIFY(!m_panel->isHidden());
            QVERIFY(button("bRecord")->isHidden());
            QVERIFY(button("bPlay")->isHidden());
            QVERIFY(button("bSave")->isHidden());
            QVERIFY(m_panel->findChild<QWidget *>(QStringLiteral("pnl_rec"))->isHidden());
            QVERIFY(!label("lPos")->isHidden());
            QCOMPARE(label("lPos")->text(), QStringLiteral("可点击上面的单词，朗读单词。"));
        } else {
            QVERIFY(m_panel->isHidden());
        }
    }

    RecordingDialogs m_dialogs;
    std::unique_ptr<AudioEngine> m_engine;
    // Deleted in cleanup and in makePanel. m_panel, its child, is never deleted on its own.
    QWidget *m_host = nullptr;
    RecordingPanel *m_panel = nullptr;
};

// QTEST_MAIN creates a QApplication, which the widgets need.
QTEST_MAIN(RecordingPanelTest)
#include "tst_recordingpanel.moc"
