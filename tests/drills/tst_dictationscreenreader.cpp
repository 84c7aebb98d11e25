// The dictation panel as a screen reader sees it: the replay button has a name, and the choice
// between paper and typing leaves the reader's view while the dictation covers it.
#include "RecordingSound.h"
#include "SampleContent.h"
#include "common/Random.h"
#include "common/RecordingDialogs.h"
#include "content/WordFile.h"
#include "context/ProgramContext.h"
#include "drills/DictationPanel.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

// Qt Test runs init before and cleanup after each data row, so every row gets its own sample
// directory and program context.
class TestDictationScreenReader : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void coveredChoiceLeavesTheReadersView_data();
    void coveredChoiceLeavesTheReadersView();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    RecordingDialogs m_dialogs;
    RecordingSound m_sound;
    // The fixed seed 5 keeps any random draws the same from run to run.
    Random m_random{5};
    std::unique_ptr<ProgramContext> m_context;
    // Both timers belong to the test object and are handed to each panel by pointer, so they
    // outlive the panel built inside the test function.
    QTimer m_interval;
    QTimer m_countdown;
};

void TestDictationScreenReader::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The sample content is written into the new directory before settings are loaded from its
    // content paths.
    QVERIFY(WriteSampleContent(m_dir->path()));
    SettingsLoad load = LoadSettings(ContentPaths(m_dir->path()));
    QVERIFY(load.ok);
    m_context = std::make_unique<ProgramContext>(m_dir->path(), load.settings, m_dialogs, m_random,
                                                 m_sound);
    CurrentUnit unit;
    unit.volume = 1;
    unit.unit = 1;
    unit.title = QStringLiteral("七年级上册→【Unit 1】");
    unit.wordFilePath = m_context->layout().wordFile(1);
    unit.unitKey = UnitKey(1, 1);
    QVERIFY(ReadUnitWords(unit.wordFilePath, unit.unitKey, unit.words));
    // Init fails here, before any panel exists, if the sample unit yields fewer than two English
    // words.
    QVERIFY(unit.words.english.size() >= 2);
    m_context->unit = unit;
}

void TestDictationScreenReader::cleanup() {
    // Destroys the context after each row, before the next init replaces the temporary directory
    // it was built on.
    m_context.reset();
}

void TestDictationScreenReader::coveredChoiceLeavesTheReadersView_data() {
    QTest::addColumn<QString>("start");
    // Each row's value is the object name of the button clicked to start the dictation.
    QTest::newRow("typing") << "btnonpc";
    QTest::newRow("paper") << "btn_wnnx1";
}

void TestDictationScreenReader::coveredChoiceLeavesTheReadersView() {
    QFETCH(QString, start);
    DictationPanel panel(*m_context, &m_interval, &m_countdown);
    panel.resize(1080, 620);
    panel.show();
    // Until the panel itself is shown, isVisible on any of its children is false, so the checks
    // below mean nothing before exposure.
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    panel.enter();
    // Object names of the widgets on the choice screen: all must be visible after enter and hidden
    // once dictation starts.
    const QStringList choice = {QStringLiteral("Label2"), QStringLiteral("btn_wnnx1"),
                                QStringLiteral("btnonpc"), QStringLiteral("lbl_timer"),
                                QStringLiteral("cmb_timer")};
    for (const QString &name : choice)
        QVERIFY2(panel.findChild<QWidget *>(name)->isVisible(), qPrintable(name));
    QTest::mouseClick(panel.findChild<QPushButton *>(start), Qt::LeftButton);
    auto *replay = panel.findChild<QPushButton *>(QStringLiteral("btnreplay"));
    QVERIFY(replay->isVisible());
    QCOMPARE(replay->accessibleName(), QStringLiteral("再听一遍"));
    // Hidden, not only covered: a screen reader lists what is visible.
    for (const QString &name : choice)
        QVERIFY2(!panel.findChild<QWidget *>(name)->isVisible(), qPrintable(name));
    // Leaving the dictation shows the choice again.
    panel.abandon();
    // A second enter after abandon must bring the choice screen back in the same panel object.
    panel.enter();
    for (const QString &name : choice)
        QVERIFY2(panel.findChild<QWidget *>(name)->isVisible(), qPrintable(name));
}

// QTEST_MAIN supplies main, creating the application the widgets need before running the slots.
QTEST_MAIN(TestDictationScreenReader)
#include "tst_dictationscreenreader.moc"
