// The word study window's recording panel after a take: the comparison with the word's own
// recording, recorded through the panel's buttons from SDL's disk driver.
#include "RecordingSound.h"
#include "SampleContent.h"
#include "SoundTestSupport.h"
#include "VoiceSignals.h"
#include "WordFixture.h"
#include "common/Random.h"
#include "common/RecordingDialogs.h"
#include "context/ProgramContext.h"
#include "lessons/WordStudyWindow.h"
#include "sound/RecordingPanel.h"
#include "sound/SoundPlayback.h"
#include "sound/TakeComparisonView.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

class TestWordStudyComparison : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void takeShowsTheComparison_data();
    void takeShowsTheComparison();

private:
    WordStudyWindow *open(bool recording);
    template<typename T> T *child(const QString &name) const {
        return m_window->findChild<T *>(name);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    RecordingDialogs m_dialogs;
    RecordingSound m_sound;
    Random m_random{3};
    std::unique_ptr<ProgramContext> m_context;
    WordStudyWindow *m_window = nullptr;
};

void TestWordStudyComparison::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(WriteSampleContent(m_dir->path()));
    const FixtureWord apple{QStringLiteral("apple"),
                            QStringLiteral("苹果"),
                            QStringLiteral("/ˈæpl/"),
                            QStringLiteral("(n.名词)"),
                            FixtureExamples(QStringLiteral("apple"), 2),
                            {}};
    const FixtureWord book{QStringLiteral("book"),
                           QStringLiteral("书"),
                           QStringLiteral("/bʊk/"),
                           QStringLiteral("(n.名词)"),
                           {},
                           {}};
    QVERIFY(WriteFixtureWordFile(m_dir->path(), 1, {{QStringLiteral("lesson101"), {apple, book}}}));
    SettingsLoad load = LoadSettings(ContentPaths(m_dir->path()));
    QVERIFY(load.ok);
    m_context = std::make_unique<ProgramContext>(m_dir->path(), load.settings, m_dialogs, m_random,
                                                 m_sound);
    ChooseUnit(*m_context, 1, 1);
}

void TestWordStudyComparison::cleanup() {
    delete m_window;
    m_window = nullptr;
    m_context.reset();
}

WordStudyWindow *TestWordStudyComparison::open(bool recording) {
    AudioEngine &engine = m_context->playback().engine();
    if (recording && ((!engine.isOpen() && !engine.open()) ||
                      (!engine.isRecordingOpen() && !engine.openRecording())))
        return nullptr;
    m_context->setRecordingAvailable(recording);
    m_window = new WordStudyWindow(*m_context);
    m_window->resize(1100, 640);
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window))
        return nullptr;
    return m_window;
}

void TestWordStudyComparison::takeShowsTheComparison_data() {
    QTest::addColumn<QSize>("window");
    QTest::newRow("module area at 1366 x 768") << QSize(1100, 620);
    QTest::newRow("module area at 800 x 600") << QSize(560, 460);
    QTest::newRow("module area at 1920 x 1080, scale 2") << QSize(700, 440);
}

// A take recorded through the panel's own buttons is compared with the word's recording: the
// stars, both voices' curves and the buttons to hear them appear inside the panel, and the
// next word takes them away.
void TestWordStudyComparison::takeShowsTheComparison() {
    QFETCH(QSize, window);
    using namespace VoiceSignals;
    const QList<Stretch> word{{Ah, 0.25}, {Ee, 0.3}};
    // The word's recording as the content ships it: 22050 Hz mono.
    const QString model = m_context->playback().wordSoundPath(QStringLiteral("apple"));
    QVERIFY(QDir().mkpath(QFileInfo(model).path()));
    const std::vector<float> spoken = Speak(word, 120, 22050, 0.05);
    QVERIFY(SoundTest::WriteWav(
        model, qint64(spoken.size()), [&](qint64 i) { return qint16(spoken[size_t(i)] * 30000); },
        22050, 1));
    // The learner says it higher and a little slower, into the microphone.
    const std::vector<float> said = Speak({{Ah, 0.3}, {Ee, 0.35}}, 190, 44100, 0.4, 0.001);
    QByteArray input(qsizetype(said.size()) * 4, '\0');
    for (size_t i = 0; i < said.size(); ++i) {
        const qint16 sample = qint16(said[i] * 30000);
        qToLittleEndian(sample, input.data() + 4 * i);
        qToLittleEndian(sample, input.data() + 4 * i + 2);
    }
    const QString inputFile = m_dir->filePath(QStringLiteral("microphone.raw"));
    QFile file(inputFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(input);
    file.close();
    // The engine is shared by the tests: opened afresh, it takes the disk driver.
    AudioEngine &engine = m_context->playback().engine();
    engine.closeRecording();
    engine.close();
    SoundTest::DiskDriver driver(m_dir->filePath(QStringLiteral("out.raw")), inputFile);

    QVERIFY(open(true));
    m_window->resize(window);
    RecordingPanel *panel = m_window->recordingPanel();
    auto *record = panel->findChild<QPushButton *>(QStringLiteral("bRecord"));
    auto *comparison = panel->findChild<QWidget *>(QStringLiteral("pnlComparison"));
    QVERIFY(comparison && comparison->isHidden());
    QTest::mouseClick(record, Qt::LeftButton);
    QVERIFY(panel->isRecording());
    QTRY_VERIFY_WITH_TIMEOUT(panel->recorder().bufferSize() >= 44 + input.size(), 10000);
    QTest::mouseClick(record, Qt::LeftButton);
    QVERIFY(!panel->isRecording());

    QVERIFY(comparison->isVisible());
    auto *stars = panel->findChild<QLabel *>(QStringLiteral("lblStars"));
    QVERIFY2(stars->text().startsWith(QStringLiteral("相似度：★★★")), qPrintable(stars->text()));
    QVERIFY(stars->accessibleName().contains(QStringLiteral("星")));
    TakeComparisonView *view = panel->comparisonView();
    QVERIFY(view->isVisible());
    QVERIFY(!view->curves().modelLoudness.empty());
    QCOMPARE(view->curves().modelLoudness.size(), view->curves().takeLoudness.size());
    QVERIFY(!view->accessibleName().isEmpty());

    // Everything of the comparison stands whole inside the panel, and the panel inside the card.
    QWidget *card = child<QWidget>(QStringLiteral("pnlword_xiangjie"));
    const QRect cardArea(0, 0, card->width(), card->height() - 56);
    QVERIFY2(cardArea.contains(panel->geometry()),
             qPrintable(QStringLiteral("panel %1 px high").arg(panel->height())));
    QList<QWidget *> parts{stars, view};
    for (const char *name : {"bListenModel", "bListenTake", "bListenBoth"})
        parts.append(panel->findChild<QPushButton *>(QString::fromLatin1(name)));
    for (QWidget *part : parts) {
        const QRect inPanel(part->mapTo(panel, QPoint(0, 0)), part->size());
        QVERIFY2(part->isVisible() && panel->rect().contains(inPanel),
                 qPrintable(part->objectName()));
        QVERIFY(!part->accessibleName().isEmpty() || !part->property("text").toString().isEmpty());
    }
    const auto *listenModel = panel->findChild<QPushButton *>(QStringLiteral("bListenModel"));
    QVERIFY2(listenModel->width() >=
                 listenModel->fontMetrics().horizontalAdvance(QStringLiteral("听原声")),
             "a caption cut short");

    // 交替播放: the model, then the take once, by the keyboard.
    auto *both = panel->findChild<QPushButton *>(QStringLiteral("bListenBoth"));
    QCOMPARE(both->text(), QStringLiteral("交替播放"));
    QVERIFY(both->focusPolicy() & Qt::TabFocus);
    both->setFocus(Qt::TabFocusReason);
    QTest::keyClick(both, Qt::Key_Space);
    QVERIFY(!panel->recorder().replayStream().isPlaying());
    QTRY_VERIFY_WITH_TIMEOUT(panel->recorder().replayStream().isPlaying(), 5000);

    // The next word: the comparison of this one goes.
    QTest::mouseClick(child<QPushButton>(QStringLiteral("btnnext")), Qt::LeftButton);
    QVERIFY(comparison->isHidden());

    // The tests after this one find the engine closed, to open on their own driver.
    delete m_window;
    m_window = nullptr;
    engine.closeRecording();
    engine.close();
}

QTEST_MAIN(TestWordStudyComparison)
#include "tst_wordstudycomparison.moc"
