// The word spelling window: its layout rules, the shrinking hint, and the drill as the learner
// types: the three judging rules, counters and flags in the word file, pauses and the restart.
#include "WordbookFixture.h"
#include "content/WordFile.h"
#include "sound/ChannelSlot.h"
#include "wordbook/SpellingLayout.h"
#include "wordbook/SpellingWindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// The unit lesson101 with three words, at record positions 1 to 3.
bool chooseUnit(WordbookContext &fixture) {
    // Writes a three-word file for volume 1, including "Mr." for the mark-dropping rule. It then
    // points the context's current unit at lesson101 and reads the words back. A failure at either
    // step returns false, and each test checks that with QVERIFY.
    if (!WriteTestWordFile(fixture.path(), 1,
                           {{QStringLiteral("apple"), QStringLiteral("苹果"), {}},
                            {QStringLiteral("Mr."), QStringLiteral("先生"), {}},
                            {QStringLiteral("pear"), QStringLiteral("梨"), {}}}))
        return false;
    CurrentUnit &unit = fixture.context().unit;
    unit.volume = 1;
    unit.unit = 1;
    unit.unitKey = QStringLiteral("lesson101");
    unit.wordFilePath = fixture.wordFile(1);
    return ReadUnitWords(unit.wordFilePath, unit.unitKey, unit.words);
}

// Opens a shown SpellingWindow at 1000 x 640 and focuses the "txtword" box, so that key events
// sent to it behave as the learner's typing.
struct Spelling {
    explicit Spelling(WordbookContext &fixture)
        : window(fixture.context()) {
        window.resize(1000, 640);
        window.show();
        typed = window.findChild<QLineEdit *>(QStringLiteral("txtword"));
        typed->setFocus();
    }
    // keyClicks sends one key event per character. Each growing prefix ("a", "ap", ...) therefore
    // reaches the window and can be judged as typed, unlike the single change from setText.
    void type(const QString &text) { QTest::keyClicks(typed, text); }
    void enter() { QTest::keyClick(typed, Qt::Key_Return); }
    bool visible(const char *name) const {
        return window.findChild<QWidget *>(QString::fromLatin1(name))->isVisible();
    }

    SpellingWindow window;
    QLineEdit *typed = nullptr;
};

} // namespace

// The first three slots test the layout rules and the hint's shrinking on their own; the rest
// drive a live window over the three-word unit and read the word file and the sound and dialog
// stubs.
class TestSpellingWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void layout_data();
    void layout();
    void hintShrinks();

    void firstWordShownAndRead();
    void completeWordIsRightAsTyped();
    void enterRuleDropsMarks();
    void enterOnAnEmptyBox();
    void fourthAndEighthWrongFlag();
    void lastWordAsksToRestart();
    void lastWordNoCloses();
    void hintShowsTheAnswerAndCountsNothing();
    void addToNewWordBook();
    void controlsAnswerClicks_data();
    void controlsAnswerClicks();
};

// Worked numbers for 1000 x 600: the box is centred, (1000 - 520) / 2 = 240, with its top at 600 /
// 2 = 300. The four buttons span 4 * 120 + 3 * 40 = 600, so the first starts at (1000 - 600) / 2 =
// 200, 40 px below the box's bottom at 360. The word hint fills the full width from 96 down to the
// box's top. The mark sits 10 px right of the box at 770 and is centred on it at 302. The 1085 x
// 613 row checks that odd halves round down: 282.5 becomes 282 and 306.5 becomes 306.
void TestSpellingWindow::layout_data() {
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QRect>("typed");
    QTest::addColumn<QRect>("wordHint");
    QTest::addColumn<QRect>("hintButton");
    QTest::addColumn<QRect>("fav");
    QTest::addColumn<QRect>("clear");
    QTest::addColumn<QRect>("judge");
    QTest::addColumn<QRect>("exit");
    QTest::addColumn<QRect>("ruleButton");
    QTest::addColumn<QRect>("mark");
    QTest::newRow("1000 x 600") << QSize(1000, 600) << QRect(240, 300, 520, 60)
                                << QRect(0, 96, 1000, 204) << QRect(650, 11, 110, 40)
                                << QRect(200, 400, 120, 44) << QRect(360, 400, 120, 44)
                                << QRect(520, 400, 120, 44) << QRect(680, 400, 120, 44)
                                << QRect(661, 269, 26, 26) << QRect(770, 302, 56, 56);
    QTest::newRow("1085 x 613, odd halves")
        << QSize(1085, 613) << QRect(282, 306, 520, 60) << QRect(0, 96, 1085, 210)
        << QRect(735, 11, 110, 40) << QRect(242, 406, 120, 44) << QRect(402, 406, 120, 44)
        << QRect(562, 406, 120, 44) << QRect(722, 406, 120, 44) << QRect(703, 275, 26, 26)
        << QRect(812, 308, 56, 56);
}

// Fixed control sizes go in, and each rect that comes out is compared with the column of the same
// name. The info line starts 8 px below the box's last row, and the rule label sits its own 26 px
// height plus 2 px above the box.
void TestSpellingWindow::layout() {
    QFETCH(QSize, area);
    SpellingLayoutSizes sizes;
    sizes.area = area;
    sizes.typed = QSize(520, 60);
    sizes.readPanel = QSize(200, 30);
    sizes.hintButton = QSize(110, 40);
    sizes.button = QSize(120, 44);
    sizes.ruleLabel = QSize(420, 26);
    sizes.ruleButton = QSize(26, 26);
    sizes.info = QSize(300, 20);
    sizes.mark = QSize(56, 56);
    sizes.wordHintTop = 96;
    const SpellingLayout l = LayOutSpelling(sizes);
    QTEST(l.typed, "typed");
    QTEST(l.wordHint, "wordHint");
    QTEST(l.hintButton, "hintButton");
    QTEST(l.fav, "fav");
    QTEST(l.clear, "clear");
    QTEST(l.judge, "judge");
    QTEST(l.exit, "exit");
    QTEST(l.ruleButton, "ruleButton");
    QTEST(l.mark, "mark");
    QCOMPARE(l.info.topLeft(), QPoint(l.typed.left(), l.typed.bottom() + 1 + 8));
    QCOMPARE(l.ruleLabel.topLeft(), QPoint(l.typed.left(), l.typed.top() - 26 - 2));
}

// Started at 3, each step shrinks the height by one and returns true while it stays above 1. The
// step that would reach 0 returns false, stops the shrink and restores the starting height.
// Stepping while stopped keeps returning false.
void TestSpellingWindow::hintShrinks() {
    HintShrink hint;
    hint.start(3);
    QVERIFY(hint.running());
    QVERIFY(hint.step());
    QCOMPARE(hint.height(), 2);
    QVERIFY(hint.step());
    QCOMPARE(hint.height(), 1);
    QVERIFY(!hint.step());
    QVERIFY(!hint.running());
    QCOMPARE(hint.height(), 3); // its height back for the next hint
    QVERIFY(!hint.step());
}

// The first word's meaning is shown with two leading spaces and its meaning sound is played on
// opening. The typed answer stays hidden while the hint beside the rules shows.
void TestSpellingWindow::firstWordShownAndRead() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(chooseUnit(fixture));
    Spelling s(fixture);
    QCOMPARE(s.window.findChild<QLabel *>(QStringLiteral("lblchinese"))->text(),
             QStringLiteral("  苹果"));
    QCOMPARE(s.window.findChild<QLabel *>(QStringLiteral("lblstate"))->text(),
             QStringLiteral("第1词，共3词"));
    QCOMPARE(fixture.sound.played.last(),
             fixture.context().layout().soundFile(QStringLiteral("苹果")));
    QVERIFY(!s.visible("lblwordhint"));
    QVERIFY(s.visible("lblinfohint"));
    // The controls stand where the layout rules put them.
    QCOMPARE(s.typed->geometry(), s.window.layoutRects().typed);
    QCOMPARE(s.window.findChild<QWidget *>(QStringLiteral("btnfav"))->geometry(),
             s.window.layoutRects().fav);
}

// Under the Automatic rule "appl" writes nothing, and std::nullopt means the attribute is absent.
// The final "e" completes the word and writes both counters for record 1. The pause disables the
// box until pauseTimerFired, which moves to the next word and empties the box.
void TestSpellingWindow::completeWordIsRightAsTyped() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(chooseUnit(fixture));
    Spelling s(fixture);
    s.type(QStringLiteral("appl"));
    QCOMPARE(StoredAttribute(fixture.wordFile(1), 1, "TestTotal"), std::nullopt);
    s.type(QStringLiteral("e"));
    QCOMPARE(StoredAttribute(fixture.wordFile(1), 1, "TestTotal"), QStringLiteral("1"));
    QCOMPARE(StoredAttribute(fixture.wordFile(1), 1, "TestRight"), QStringLiteral("1"));
    QVERIFY(fixture.sound.played.last().contains(QStringLiteral("right_")));
    QVERIFY(!s.visible("imgright")); // no mark on this rule
    // The pause: nothing responds until the next word.
    QVERIFY(s.window.pausing());
    QVERIFY(!s.typed->isEnabled());
    s.window.pauseTimerFired();
    QCOMPARE(s.window.drill().index(), 1);
    QVERIFY(s.typed->isEnabled());
    QVERIFY(s.typed->text().isEmpty());
}

// Under Enter the right mark is shown and the box stays enabled during the pause. A right word
// typed again in that time leaves TestRight at 1. Firing the pause hides the mark and advances to
// "Mr.", which "mr" plus Enter answers correctly at record 2.
void TestSpellingWindow::enterRuleDropsMarks() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(chooseUnit(fixture));
    Spelling s(fixture);
    // Typed letter by letter, "Apple" would be right already; the whole text at once is not
    // judged until Enter.
    s.typed->setText(QStringLiteral("Apple."));
    QCOMPARE(StoredAttribute(fixture.wordFile(1), 1, "TestTotal"), std::nullopt);
    s.enter();
    QCOMPARE(StoredAttribute(fixture.wordFile(1), 1, "TestRight"), QStringLiteral("1"));
    QVERIFY(s.visible("imgright"));
    QVERIFY(s.typed->isEnabled());
    // Typing on during the pause does not count the word again.
    s.typed->setText(QStringLiteral("appl"));
    s.type(QStringLiteral("e"));
    QCOMPARE(StoredAttribute(fixture.wordFile(1), 1, "TestRight"), QStringLiteral("1"));
    s.window.pauseTimerFired();
    QVERIFY(!s.visible("imgright"));
    QCOMPARE(s.window.drill().index(), 1);
    // "Mr." typed as "mr" with Enter.
    s.type(QStringLiteral("mr"));
    s.enter();
    QCOMPARE(StoredAttribute(fixture.wordFile(1), 2, "TestRight"), QStringLiteral("1"));
}

// Enter on an empty box counts a try with no success and shows the wrong mark and the info line,
// with the think sound. After the pause the index is still 0, so a wrong answer never advances the
// drill.
void TestSpellingWindow::enterOnAnEmptyBox() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(chooseUnit(fixture));
    Spelling s(fixture);
    s.enter();
    QCOMPARE(StoredAttribute(fixture.wordFile(1), 1, "TestTotal"), QStringLiteral("1"));
    QCOMPARE(StoredAttribute(fixture.wordFile(1), 1, "TestRight"), std::nullopt);
    QVERIFY(s.visible("imgwrong"));
    QVERIFY(s.visible("lblinfo"));
    QCOMPARE(fixture.sound.played.last(),
             fixture.context().layout().feedbackSound(QStringLiteral("think.mp3")));
    s.window.pauseTimerFired();
    QVERIFY(!s.visible("imgwrong"));
    QCOMPARE(s.window.drill().index(), 0); // the word stays
}

// With the judge button and "x", TestTotal climbs by one each try. Fav appears from the fourth try
// on. The dialog count follows integer division i / 4: 0 for tries 1 to 3, 1 for tries 4 to 7 and
// 2 at try 8, so each automatic flag shows one notice.
void TestSpellingWindow::fourthAndEighthWrongFlag() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(chooseUnit(fixture));
    Spelling s(fixture);
    for (int i = 1; i <= 8; ++i) {
        s.typed->setText(QStringLiteral("x"));
        QVERIFY(ClickControl(&s.window, QStringLiteral("btnjudge")));
        QCOMPARE(StoredAttribute(fixture.wordFile(1), 1, "TestTotal"), QString::number(i));
        if (i < 4)
            QCOMPARE(StoredAttribute(fixture.wordFile(1), 1, "Fav"), std::nullopt);
        else
            QCOMPARE(StoredAttribute(fixture.wordFile(1), 1, "Fav"), QStringLiteral("1"));
        QCOMPARE(fixture.dialogs.shown.size(), i / 4);
    }
    QCOMPARE(fixture.dialogs.last().title, QStringLiteral("提示！"));
    QVERIFY(fixture.dialogs.last().text.startsWith(QStringLiteral("拼写次数超过3次")));
}

// The two right words advance because the pause is fired after each one. The queued true must be
// in place before "pear" completes, because the restart question is asked inside that keystroke. A
// yes returns to the first word with no pause running.
void TestSpellingWindow::lastWordAsksToRestart() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(chooseUnit(fixture));
    Spelling s(fixture);
    for (const QString &word : {QStringLiteral("apple"), QStringLiteral("mr.")}) {
        s.type(word);
        s.window.pauseTimerFired();
    }
    QCOMPARE(s.window.drill().index(), 2);
    fixture.dialogs.questionAnswers.enqueue(true);
    s.type(QStringLiteral("pear"));
    QCOMPARE(fixture.dialogs.last().title, QStringLiteral("是否重新开始拼写训练？"));
    QCOMPARE(s.window.drill().index(), 0);
    QVERIFY(!s.window.pausing());
    QCOMPARE(s.window.findChild<QLabel *>(QStringLiteral("lblstate"))->text(),
             QStringLiteral("第1词，共3词"));
}

// Answering no to the restart question closes the window instead of restarting the drill.
void TestSpellingWindow::lastWordNoCloses() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(chooseUnit(fixture));
    Spelling s(fixture);
    s.type(QStringLiteral("apple"));
    s.window.pauseTimerFired();
    s.type(QStringLiteral("mr."));
    s.window.pauseTimerFired();
    fixture.dialogs.questionAnswers.enqueue(false);
    s.type(QStringLiteral("pear"));
    QVERIFY(!s.window.isVisible());
}

// The hint shows the current answer and hides the hint beside the rules. Each hintStep takes one
// pixel off the answer label's height, and full steps in all hide it, restore its height and bring
// the hint beside the rules back. A right answer afterwards counts one success and one total, so
// the hint itself wrote no counter.
void TestSpellingWindow::hintShowsTheAnswerAndCountsNothing() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(chooseUnit(fixture));
    Spelling s(fixture);
    auto *answer = s.window.findChild<QLabel *>(QStringLiteral("lblwordhint"));
    const int full = answer->height();
    QVERIFY(full > 10);
    QVERIFY(ClickControl(&s.window, QStringLiteral("btninfohint")));
    QVERIFY(answer->isVisible());
    QCOMPARE(answer->text(), QStringLiteral("apple"));
    QVERIFY(!s.visible("lblinfohint"));
    s.window.hintStep();
    QCOMPARE(answer->height(), full - 1);
    for (int i = 1; i < full; ++i)
        s.window.hintStep();
    QVERIFY(!answer->isVisible());
    QCOMPARE(answer->height(), full);
    QVERIFY(s.visible("lblinfohint"));
    // A right answer after the hint counts one success and no try.
    s.type(QStringLiteral("apple"));
    QCOMPARE(StoredAttribute(fixture.wordFile(1), 1, "TestTotal"), QStringLiteral("1"));
    QCOMPARE(StoredAttribute(fixture.wordFile(1), 1, "TestRight"), QStringLiteral("1"));
}

// The favourite button sets Fav for the current word without counting a try, and names the word in
// its notice. After the word file is removed, exactly one dialog appears, titled as a failed save,
// with no success notice beside it.
void TestSpellingWindow::addToNewWordBook() {
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(chooseUnit(fixture));
    Spelling s(fixture);
    QVERIFY(ClickControl(&s.window, QStringLiteral("btnfav")));
    QCOMPARE(StoredAttribute(fixture.wordFile(1), 1, "Fav"), QStringLiteral("1"));
    QCOMPARE(StoredAttribute(fixture.wordFile(1), 1, "TestTotal"), std::nullopt);
    QCOMPARE(fixture.dialogs.last().title, QStringLiteral("提示！"));
    QVERIFY(fixture.dialogs.last().text.startsWith(
        QStringLiteral("单词[ apple ]已经成功加入生词本！")));
    // A word file that cannot be written says so, and not that the word was added.
    fixture.dialogs.shown.clear();
    QFile::remove(fixture.wordFile(1));
    QVERIFY(ClickControl(&s.window, QStringLiteral("btnfav")));
    QCOMPARE(fixture.dialogs.shown.size(), 1);
    QCOMPARE(fixture.dialogs.last().title, QStringLiteral("保存失败！"));
}

// Each row pairs a control's object name with the effect to check. "Key_Return" is not a control;
// that row presses Return in the box instead of clicking.
void TestSpellingWindow::controlsAnswerClicks_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("effect");
    QTest::newRow("查看提示") << "btnhint"
                              << "answer shown";
    QTest::newRow("hint beside the rules") << "btninfohint"
                                           << "answer shown";
    QTest::newRow("read aloud") << "btn_wordsnd"
                                << "meaning read";
    QTest::newRow("朗读英文 label") << "Label2"
                                    << "word read";
    QTest::newRow("朗读中文 label") << "Label1"
                                    << "meaning read";
    QTest::newRow("清除单词") << "btnclear"
                              << "box emptied";
    QTest::newRow("判断") << "btnjudge"
                          << "try counted";
    QTest::newRow("Enter") << "Key_Return"
                           << "try counted";
    QTest::newRow("返回") << "btnexit"
                          << "closed";
}

// For Label1 the test first picks English through Label2, so that clicking Label1 makes a real
// switch back to the meaning. The box holds a wrong "x", so judging counts a failed try. Sounds
// are cleared before the action, so played.last() can only come from the action under test.
void TestSpellingWindow::controlsAnswerClicks() {
    QFETCH(QString, control);
    QFETCH(QString, effect);
    WordbookContext fixture;
    QVERIFY(fixture.ok());
    QVERIFY(chooseUnit(fixture));
    Spelling s(fixture);
    // The other read-aloud choice first, and a wrong word in the box.
    if (control == u"Label1")
        QVERIFY(ClickControl(&s.window, QStringLiteral("Label2")));
    s.typed->setText(QStringLiteral("x"));
    fixture.sound.played.clear();
    if (control == u"Key_Return")
        QVERIFY(PressKey(&s.window, QStringLiteral("txtword"), Qt::Key_Return));
    else
        QVERIFY(ClickControl(&s.window, control));
    const ContentLayout &layout = fixture.context().layout();
    if (effect == u"answer shown") {
        QVERIFY(s.visible("lblwordhint"));
        QVERIFY(!s.visible("lblinfohint"));
    } else if (effect == u"meaning read") {
        QCOMPARE(fixture.sound.played.last(), layout.soundFile(QStringLiteral("苹果")));
    } else if (effect == u"word read") {
        QVERIFY(s.window.findChild<QRadioButton *>(QStringLiteral("rb_english"))->isChecked());
        QCOMPARE(fixture.sound.played.last(),
                 WordSoundPath(layout, QStringLiteral("apple"), fixture.context().voiceSuffix()));
    } else if (effect == u"box emptied") {
        QVERIFY(s.typed->text().isEmpty());
    } else if (effect == u"try counted") {
        QCOMPARE(StoredAttribute(fixture.wordFile(1), 1, "TestTotal"), QStringLiteral("1"));
        QCOMPARE(fixture.sound.played.last(), layout.feedbackSound(QStringLiteral("think.mp3")));
    } else if (effect == u"closed") {
        QVERIFY(!s.window.isVisible());
    }
}

QTEST_MAIN(TestSpellingWindow)
#include "tst_spellingwindow.moc"
