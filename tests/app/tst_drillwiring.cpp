// The drill panels inside the running program: the tiles start them, "返回" leaves them, the
// main window hands keys to the letter drill, and the dictation button enters its module.
#include "ProgramFixture.h"
#include "app/MainWindow.h"
#include "app/ModuleArea.h"
#include "app/ModulePage.h"
#include "app/Program.h"
#include "common/Random.h"
#include "common/RecordingDialogs.h"
#include "context/ProgramContext.h"
#include "drills/Dictation.h"
#include "drills/LetterCompletionPanel.h"
#include "drills/ListeningChoiceDrill.h"
#include "drills/ListeningChoicePanel.h"
#include "drills/WordMemoryPanel.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

class TestDrillWiring : public ProgramFixture {
    Q_OBJECT
public:
    TestDrillWiring()
        : ProgramFixture(3) {}

private Q_SLOTS:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void tilesStartDrillsAndReturnLeaves_data();
    void tilesStartDrillsAndReturnLeaves();
    void lettersTakeKeysFromAnyControl();
    void wordDrillsTakeKeysFromAnyControl();
    void listeningTileWithTooFewWords();
    void leavingDropsTheDrillsPause();
    void dictationEntry_data();
    void dictationEntry();

private:
    // Starts the program and opens its sound devices, as after the first frame.
    bool start(const SampleContentOptions &options = {});
};

bool TestDrillWiring::start(const SampleContentOptions &options) {
    if (!ProgramFixture::start(options))
        return false;
    // A learner's first click comes after the first frame, when the sound devices are open.
    m_program->context().openSoundDevices();
    return true;
}

void TestDrillWiring::tilesStartDrillsAndReturnLeaves_data() {
    QTest::addColumn<int>("tile");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("back");
    QTest::newRow("word memory") << 3 << "pnl_dcjy"
                                 << "btnexit";
    QTest::newRow("listening choice") << 4 << "pnl_tylx"
                                      << "btn_tylx_close";
    QTest::newRow("letter completion") << 5 << "pnl_bqdc"
                                       << "btn_bqdc_close";
}

void TestDrillWiring::tilesStartDrillsAndReturnLeaves() {
    QFETCH(int, tile);
    QFETCH(QString, panel);
    QFETCH(QString, back);
    QVERIFY(start());
    main()->moduleButton(QStringLiteral("dclx"))->click();
    clickTile(main(), tile);
    ModuleArea *area = main()->moduleArea();
    QFrame *drill = area->panel(panel);
    QVERIFY(drill->isVisible());
    QCOMPARE(drill->geometry(), area->rect());
    // The first word is read aloud as the drill starts.
    QCOMPARE(m_sound->played.last(), m_program->context().layout().soundFile(SampleWord(1, 1, 0)));

    drill->findChild<QPushButton *>(back)->click();
    QVERIFY(!drill->isVisible());
    QVERIFY(area->page()->isVisible());
    QVERIFY(!main()->timer(QStringLiteral("tim_shape"))->isActive());
}

void TestDrillWiring::lettersTakeKeysFromAnyControl() {
    QVERIFY(start());
    main()->moduleButton(QStringLiteral("dclx"))->click();
    clickTile(main(), 5);
    auto *panel = qobject_cast<LetterCompletionPanel *>(
        main()->moduleArea()->panel(QStringLiteral("pnl_bqdc")));
    QVERIFY(panel);
    QString hidden;
    for (const auto &cell : panel->drill()->cells())
        if (cell.blank)
            hidden.append(cell.character);
    // Typed into the tree, the letters still reach the drill.
    for (const QChar letter : hidden)
        QTest::keyClick(main()->tree(), letter.toLatin1());
    for (const auto &cell : panel->drill()->cells())
        if (cell.blank)
            QCOMPARE(cell.entered, cell.character.toLower());
    QTest::keyClick(main()->tree(), Qt::Key_Return);
    QCOMPARE(panel->drill()->remaining(), 7); // judged right: the word left the queue

    // Once the drill is left, keys are the controls' own again.
    panel->judgementTimeout(); // the next word stands
    panel->findChild<QPushButton *>(QStringLiteral("btn_bqdc_close"))->click();
    QTest::keyClick(main()->tree(), Qt::Key_Return);
    QCOMPARE(panel->drill()->remaining(), 7);
}

void TestDrillWiring::wordDrillsTakeKeysFromAnyControl() {
    QVERIFY(start());
    main()->moduleButton(QStringLiteral("dclx"))->click();
    clickTile(main(), 3);
    auto *memory =
        qobject_cast<WordMemoryPanel *>(main()->moduleArea()->panel(QStringLiteral("pnl_dcjy")));
    QVERIFY(memory);
    const int words = memory->drill()->remaining();
    // Pressed in the tree, Enter still means "我记住了".
    QTest::keyClick(main()->tree(), Qt::Key_Return);
    QCOMPARE(memory->drill()->remaining(), words - 1);
    memory->findChild<QPushButton *>(QStringLiteral("btnexit"))->click();

    clickTile(main(), 4);
    auto *listening = qobject_cast<ListeningChoicePanel *>(
        main()->moduleArea()->panel(QStringLiteral("pnl_tylx")));
    QVERIFY(listening);
    const int right = listening->drill()->question().answerIndex;
    QTest::keyClick(main()->tree(), char('1' + right));
    QVERIFY(!listening->isEnabled()); // answered right: the pause before the next question
    listening->nextQuestionTimeout();
    listening->findChild<QPushButton *>(QStringLiteral("btn_tylx_close"))->click();
    // Once the drills are left, keys are the controls' own again.
    QTest::keyClick(main()->tree(), Qt::Key_Return);
    QCOMPARE(memory->drill()->remaining(), words - 1);
}

void TestDrillWiring::listeningTileWithTooFewWords() {
    SampleContentOptions options;
    options.wordsPerUnit = 3;
    QVERIFY(start(options));
    main()->moduleButton(QStringLiteral("dclx"))->click();
    clickTile(main(), 4);
    QCOMPARE(m_dialogs->last().title, ListeningTitle());
    QCOMPARE(m_dialogs->last().text, ListeningTooFewWordsText());
    QVERIFY(main()->moduleArea()->page()->isVisible());
    QVERIFY(!main()->moduleArea()->panel(QStringLiteral("pnl_tylx"))->isVisible());
}

void TestDrillWiring::leavingDropsTheDrillsPause() {
    QVERIFY(start());
    main()->moduleButton(QStringLiteral("dclx"))->click();
    clickTile(main(), 4);
    auto *panel = qobject_cast<ListeningChoicePanel *>(
        main()->moduleArea()->panel(QStringLiteral("pnl_tylx")));
    QVERIFY(panel);
    panel->choose(panel->drill()->question().answerIndex);
    QVERIFY(main()->timer(QStringLiteral("tim_word_lessonchoice"))->isActive());
    const qsizetype played = m_sound->played.size();
    main()->moduleButton(QStringLiteral("kwxx"))->click();
    // No next question is asked, and read aloud, behind the lesson page.
    QVERIFY(!main()->timer(QStringLiteral("tim_word_lessonchoice"))->isActive());
    QCOMPARE(m_sound->played.size(), played);
}

void TestDrillWiring::dictationEntry_data() {
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("panelShown");
    QTest::addColumn<bool>("noticeShown");
    QTest::newRow("unit with words") << 1 << QString() << true << false;
    QTest::newRow("unit without words") << 2 << DictationNoWordsText() << false << true;
}

void TestDrillWiring::dictationEntry() {
    QFETCH(int, unit);
    QFETCH(QString, message);
    QFETCH(bool, panelShown);
    QFETCH(bool, noticeShown);
    SampleContentOptions options;
    options.unitsWithoutWords = {{1, 2}};
    QVERIFY(start(options));
    main()->tree()->setCurrentItem(unitItem(1, unit));
    const qsizetype shown = m_dialogs->shown.size();
    main()->moduleButton(QStringLiteral("dctx"))->click();
    ModuleArea *area = main()->moduleArea();
    QCOMPARE(area->panel(QStringLiteral("pnl_wnnx"))->isVisible(), panelShown);
    QCOMPARE(area->notice()->isVisible(), noticeShown);
    QVERIFY(!area->page()->isVisible());
    QVERIFY(main()->moduleButton(QStringLiteral("dctx"))->isChecked());
    if (message.isEmpty()) {
        QCOMPARE(m_dialogs->shown.size(), shown);
        // The paper dictation reads the first word and starts the interval.
        area->panel(QStringLiteral("pnl_wnnx"))
            ->findChild<QPushButton *>(QStringLiteral("btn_wnnx1"))
            ->click();
        QVERIFY(main()->timer(QStringLiteral("tim_tx"))->isActive());
        QCOMPARE(m_sound->played.last(),
                 m_program->context().layout().soundFile(SampleWord(1, unit, 0)));
        // Another module drops the dictation.
        main()->moduleButton(QStringLiteral("dclx"))->click();
        QVERIFY(!main()->timer(QStringLiteral("tim_tx"))->isActive());
        QVERIFY(!area->panel(QStringLiteral("pnl_wnnx"))->isVisible());
    } else {
        QCOMPARE(m_dialogs->last().title, DictationTitle());
        QCOMPARE(m_dialogs->last().text, message);
    }
}

QTEST_MAIN(TestDrillWiring)
#include "tst_drillwiring.moc"
