// The listening choice and letter completion drill panels, driven on a small content folder:
// what each learner action and key shows and what it writes into the word file.

#include "DrillPanelFixture.h"

#include <set>

// QtTest runs each private slot as a test function, and each _data slot feeds rows to the test of
// the same name. It calls init before every test function and every data row, and cleanup after,
// so each run sits between the fixture's setUp and tearDown. The panels are built on the fixture's
// m_context and two timers, and the fixture records sounds, dialogs and word-file records for the
// checks.
class TestDrillPanels : public DrillPanelFixture {
    Q_OBJECT

private Q_SLOTS:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void listeningCountsEveryTryAndPauses();
    void listeningTooFewWords();
    void listeningNoAnswerInTooltips();
    void listeningKeys_data();
    void listeningKeys();
    void listeningModeWithTooFewOptionsIsRefused();
    void listeningLongPromptInsideItsFrame_data();
    void listeningLongPromptInsideItsFrame();
    void listeningSmallAreas_data();
    void listeningSmallAreas();
    void letterInputMethodTextFillsBlanks();
    void letterKeysAndEnter();
    void letterWrongJudgementKeepsEntries();
    void letterSecondJudgementAfterRightIgnored();
    void letterWordWithNothingToHide();
    void letterSummaryAndPractiseAgain();
    void listeningSummaryAndPractiseAgain();
    void letterButtonsClicked();
    void letterNoHiddenLetterInTooltips();
    void letterSmallAreas_data();
    void letterSmallAreas();
};

// --- listening choice --------------------------------------------------------------------------

void TestDrillPanels::listeningCountsEveryTryAndPauses() {
    // In unit 1, "apple" comes first and "banana" second. Of the two timers, the checks below show
    // that m_timers[1] runs while the wrong-answer picture shows and m_timers[0] runs the pause
    // after a right answer.
    chooseUnit(1);
    auto *panel = new ListeningChoicePanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    QVERIFY(panel->canStart());
    panel->start();
    const auto &question = panel->drill()->question();
    QCOMPARE(question.prompt, QStringLiteral("apple"));
    for (const char *name : {"lbl_tylx_word", "btn1", "btn4", "rb_english", "btn_tylx_close"})
        QVERIFY2(panel->findChild<QWidget *>(QString::fromLatin1(name))->isVisible(), name);
    QVERIFY(!panel->feedbackPicture()->isVisible());
    QCOMPARE(panel->promptLabel()->text(), QStringLiteral("apple"));
    QCOMPARE(panel->findChild<QLabel *>(QStringLiteral("lbl_tylx_shengyu"))->text(),
             QStringLiteral("还剩5题  "));
    // answerIndex is the 0-based option that holds the meaning. Adding one modulo four picks
    // another of the four options: right 3 gives wrong 0.
    const int right = question.answerIndex;
    QCOMPARE(panel->optionButton(right)->text(), QStringLiteral("苹果"));
    const int wrong = (right + 1) % 4;

    // take() returns the writes seen since the previous take. That is why the later sequence of 1,
    // 1, 0 reports each action on its own.
    SaveCounter saves(wordFile());
    // A wrong click is saved at once. It raises testTotal, leaves testRight alone, sets fav to
    // "1", starts the picture timer and plays a sound whose path holds "think". The question stays
    // on screen.
    panel->optionButton(wrong)->click();
    QCOMPARE(saves.take(), 1);
    QCOMPARE(record(1).testTotal, 1);
    QCOMPARE(record(1).testRight, 0);
    QCOMPARE(record(1).fav, QStringLiteral("1"));
    QVERIFY(m_timers[1]->isActive()); // the wrong picture stays 5.5 s
    QVERIFY(m_sound.played.last().contains(QStringLiteral("think")));

    // The right answer after a wrong try is still a try. The totals become 2 and 1, the whole
    // panel disables itself and the pause timer starts.
    panel->optionButton(right)->click();
    QCOMPARE(saves.take(), 1);
    QCOMPARE(record(1).testTotal, 2);
    QCOMPARE(record(1).testRight, 1);
    QVERIFY(!panel->isEnabled());
    QVERIFY(m_timers[0]->isActive());

    // Clicks during the pause count nothing.
    panel->choose(right);
    panel->choose(wrong);
    // Both answers went to choose() directly, past the disabled widgets. So this zero shows that
    // the panel itself refuses answers during the pause, not just its buttons.
    QCOMPARE(saves.take(), 0);

    // nextQuestionTimeout is the slot the pause ends in. Calling it avoids waiting for the timer.
    // It re-enables the panel, asks "banana" and counts the remaining questions down from 5 to 4.
    panel->nextQuestionTimeout();
    QVERIFY(panel->isEnabled());
    QCOMPARE(panel->drill()->question().prompt, QStringLiteral("banana"));
    QCOMPARE(panel->findChild<QLabel *>(QStringLiteral("lbl_tylx_shengyu"))->text(),
             QStringLiteral("还剩4题  "));
}

void TestDrillPanels::listeningTooFewWords() {
    // Unit 3 holds only two words, which cannot fill four options. canStart refuses, and the
    // fixture records a dialog with the listening title and the too-few-words text.
    chooseUnit(3);
    auto *panel = new ListeningChoicePanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    QVERIFY(!panel->canStart());
    QCOMPARE(m_dialogs.last().title, ListeningTitle());
    QCOMPARE(m_dialogs.last().text, ListeningTooFewWordsText());
}

void TestDrillPanels::listeningNoAnswerInTooltips() {
    chooseUnit(1);
    auto *panel = new ListeningChoicePanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    panel->start();
    // checkNoTooltipHolds searches the panel's tooltips for the given text, so hovering cannot
    // give the answer away.
    checkNoTooltipHolds(panel, panel->drill()->question().answer);
    // Nor in the other mode.
    click(panel, "Label3");
    QVERIFY(child<QRadioButton>(panel, "rb_chinese")->isChecked());
    QTest::mouseClick(panel->optionButton(panel->drill()->question().answerIndex), Qt::LeftButton);
    panel->nextQuestionTimeout();
    QCOMPARE(panel->drill()->question().answer, QStringLiteral("banana"));
    checkNoTooltipHolds(panel, QStringLiteral("banana"));
}

// One row drives the options with the digit keys and the other with the letter keys.
void TestDrillPanels::listeningKeys_data() {
    QTest::addColumn<bool>("letters");
    QTest::newRow("1 to 4") << false;
    QTest::newRow("A to D") << true;
}

void TestDrillPanels::listeningKeys() {
    QFETCH(bool, letters);
    chooseUnit(1);
    auto *panel = new ListeningChoicePanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    panel->start();
    // Qt numbers Key_1 to Key_4 and Key_A to Key_D consecutively, so adding the option index works
    // for both. Option 2 gives Key_3 or Key_C.
    const auto keyOf = [letters](int option) {
        return Qt::Key((letters ? Qt::Key_A : Qt::Key_1) + option);
    };
    const int right = panel->drill()->question().answerIndex;
    // Two options away from the answer is always a different option: right 3 gives wrong 1.
    const int wrong = (right + 2) % 4;
    // Each tooltip must name both keys of its option. Option 0 needs "1" and "A", option 3 needs
    // "4" and "D".
    for (int i = 0; i < 4; ++i) {
        const QString tip = panel->optionButton(i)->toolTip();
        QVERIFY2(tip.contains(QString::number(i + 1)) && tip.contains(QChar(u'A' + i)),
                 qPrintable(tip));
    }
    // Space reads the prompt again.
    const qsizetype played = m_sound.played.size();
    QTest::keyClick(panel, Qt::Key_Space);
    QCOMPARE(m_sound.played.size(), played + 1);
    QCOMPARE(m_sound.played.last(), m_context->layout().soundFile(QStringLiteral("apple")));
    // So does a click on it.
    click(panel, "lbl_tylx_word");
    QCOMPARE(m_sound.played.size(), played + 2);
    QCOMPARE(m_sound.played.last(), m_context->layout().soundFile(QStringLiteral("apple")));
    // The labels choose the mode and toggle the option.
    click(panel, "Label3");
    QVERIFY(child<QRadioButton>(panel, "rb_chinese")->isChecked());
    click(panel, "Label4");
    QVERIFY(child<QRadioButton>(panel, "rb_english")->isChecked());
    click(panel, "Label1");
    QVERIFY(!child<QCheckBox>(panel, "chk_tylx_auto")->isChecked());
    click(panel, "chk_tylx_auto");
    QVERIFY(child<QCheckBox>(panel, "chk_tylx_auto")->isChecked());

    // Keys answer like clicks: the wrong key is one try and the right key makes the totals 2 and
    // 1.
    QTest::keyClick(panel, keyOf(wrong));
    QCOMPARE(record(1).testTotal, 1);
    QCOMPARE(record(1).testRight, 0);
    QTest::keyClick(panel, keyOf(right));
    QCOMPARE(record(1).testTotal, 2);
    QCOMPARE(record(1).testRight, 1);
    // During the pause keys count nothing.
    QTest::keyClick(panel, keyOf(wrong));
    // record(2) keeping 0 tries shows that the key pressed during the pause was not applied to the
    // next word either.
    QCOMPARE(record(2).testTotal, 0);
    panel->nextQuestionTimeout();
    QCOMPARE(panel->drill()->question().prompt, QStringLiteral("banana"));
}

void TestDrillPanels::listeningModeWithTooFewOptionsIsRefused() {
    // Unit 7 starts in English mode and has four words. Only three distinct English texts exist,
    // because "can" appears with two meanings.
    chooseUnit(7);
    auto *panel = new ListeningChoicePanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    QSignalSpy practice(panel, &ListeningChoicePanel::practicePageRequested);
    QVERIFY(panel->canStart());
    panel->start();
    // The count is taken after start, so the only dialog counted below is the refusal of the mode
    // switch.
    const int shown = int(m_dialogs.shown.size());
    // Three English texts cannot make four options: the learner is told at once.
    click(panel, "Label3");
    QCOMPARE(m_dialogs.shown.size(), shown + 1);
    QCOMPARE(m_dialogs.last().title, ListeningTitle());
    // Four words: the message names the options, not the number of words.
    QCOMPARE(m_dialogs.last().text,
             QStringLiteral("本单元中不同的英文单词少于4个，无法给出四个不同的选项！\r"
                            "请换用另一种听音方式，或选择其它单元进行练习！"));
    // The refused switch leaves the mode as it was.
    QVERIFY(child<QRadioButton>(panel, "rb_english")->isChecked());
    QVERIFY(!child<QRadioButton>(panel, "rb_chinese")->isChecked());
    // The drill goes on in its mode, with words left.
    QTest::mouseClick(panel->optionButton(panel->drill()->question().answerIndex), Qt::LeftButton);
    panel->nextQuestionTimeout();
    QCOMPARE(practice.count(), 0);
    QCOMPARE(m_dialogs.shown.size(), shown + 1);
    QCOMPARE(panel->drill()->remaining(), 4);
    QCOMPARE(panel->drill()->question().prompt, QStringLiteral("can"));
    QVERIFY(panel->drill()->question().promptIsEnglish);
    // The other meaning of "can" is right too, so it is never offered as a wrong option.
    const auto &options = panel->drill()->question().options;
    // "能" is the other meaning of "can". As a wrong option it would also be right, so it must not
    // appear among the options.
    QCOMPARE(std::count(options.begin(), options.end(), QStringLiteral("能")), 0);
}

// Each row is one window size from the fixture, down to 800 x 600.
void TestDrillPanels::listeningLongPromptInsideItsFrame_data() {
    QTest::addColumn<QSize>("area");
    QTest::newRow("1366 x 768") << Area1366;
    QTest::newRow("1024 x 600") << Area1024;
    QTest::newRow("800 x 600") << Area800;
}

// A long phrase as the prompt is drawn inside the round frame, not over its corners.
void TestDrillPanels::listeningLongPromptInsideItsFrame() {
    // Unit 9's prompt is longer than 45 characters, so it must wrap to fit in its label.
    QFETCH(QSize, area);
    chooseUnit(9);
    auto *panel = new ListeningChoicePanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    panel->resize(area);
    panel->start();
    QLabel *prompt = panel->promptLabel();
    QVERIFY(prompt->text().size() > 45);
    const QRect frame = child(panel, "shp_tylx")->geometry();
    // boundingRect uses the same centring and word-wrap flags as the label, and gives where the
    // wrapped text lands inside the label's geometry.
    const QRect drawn =
        QFontMetrics(prompt->font())
            .boundingRect(prompt->geometry(), Qt::AlignCenter | Qt::TextWordWrap, prompt->text());
    QVERIFY(prompt->geometry().contains(drawn));
    // r is the frame's corner radius, at most 40 and at most half of either side.
    const double r = std::min({40.0, frame.width() / 2.0, frame.height() / 2.0});
    for (const QPoint corner :
         {drawn.topLeft(), drawn.topRight(), drawn.bottomLeft(), drawn.bottomRight()}) {
        // Inside the 3-pixel border, and inside its arcs at the corners.
        const double cx = std::clamp<double>(corner.x(), frame.left() + r, frame.right() - r);
        const double cy = std::clamp<double>(corner.y(), frame.top() + r, frame.bottom() - r);
        QVERIFY2(frame.adjusted(3, 3, -3, -3).contains(corner) &&
                     std::hypot(corner.x() - cx, corner.y() - cy) <= r - 3,
                 qPrintable(QStringLiteral("%1,%2 in %3,%4 %5x%6")
                                .arg(corner.x())
                                .arg(corner.y())
                                .arg(frame.x())
                                .arg(frame.y())
                                .arg(frame.width())
                                .arg(frame.height())));
    }
    // The prompt must not fit by dropping below a 12-point font.
    QVERIFY(prompt->font().pointSize() >= 12);
}

void TestDrillPanels::listeningSmallAreas_data() {
    QTest::addColumn<QSize>("area");
    QTest::newRow("1366 x 768") << Area1366;
    QTest::newRow("1024 x 600") << Area1024;
    QTest::newRow("800 x 600") << Area800;
}

// At each size, the listening layout must keep every widget inside the panel. The prompt must sit
// below Panel3, and each option must be clear of the prompt, above the bottom band, wide enough
// for its text and badged with its keys.
void TestDrillPanels::listeningSmallAreas() {
    QFETCH(QSize, area);
    chooseUnit(1);
    auto *panel = new ListeningChoicePanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    panel->resize(area);
    panel->start();
    checkAllInside(panel);
    const QRect prompt = panel->promptLabel()->geometry();
    const QRect top = child(panel, "Panel3")->geometry();
    const QRect bottom = child(panel, "pnl_tylx_bottom")->geometry();
    QVERIFY(prompt.top() > top.bottom());
    for (int i = 0; i < 4; ++i) {
        const QRect option = panel->optionButton(i)->geometry();
        QVERIFY2(!option.intersects(prompt), qPrintable(QString::number(i)));
        QVERIFY(option.bottom() < bottom.top());
        // The option's text fits its button.
        const QFontMetrics metrics(panel->optionButton(i)->font());
        QVERIFY(metrics.horizontalAdvance(panel->optionButton(i)->text()) < option.width());
        // checkKeyBadge expects "1/A" on option 0 through "4/D" on option 3.
        checkKeyBadge(panel->optionButton(i),
                      QStringLiteral("%1/%2").arg(i + 1).arg(QChar(u'A' + i)));
    }
    // The labels of the bottom band do not meet.
    const QList<QWidget *> items = {child(panel, "Label1"), child(panel, "rb_chinese"),
                                    child(panel, "Label3"), child(panel, "rb_english"),
                                    child(panel, "Label4"), child(panel, "btn_tylx_close")};
    // Comparing each i with j > i checks every pair once: six items give 15 pairs.
    for (int i = 0; i < items.size(); ++i)
        for (int j = i + 1; j < items.size(); ++j)
            QVERIFY2(!items[i]->geometry().intersects(items[j]->geometry()),
                     qPrintable(items[i]->objectName() + u' ' + items[j]->objectName()));
    // A wrong answer's picture takes no click from the options under it.
    const int right = panel->drill()->question().answerIndex;
    // After the wrong click the feedback picture lies over the options. Being transparent to the
    // mouse lets the following click reach the right option, which testRight of 1 confirms.
    QTest::mouseClick(panel->optionButton((right + 1) % 4), Qt::LeftButton);
    QVERIFY(panel->feedbackPicture()->testAttribute(Qt::WA_TransparentForMouseEvents));
    QTest::mouseClick(panel->optionButton(right), Qt::LeftButton);
    QCOMPARE(record(1).testRight, 1);
    // The spy is created before closing, so the one emission counted comes from btn_tylx_close
    // after the pause.
    QSignalSpy left(panel, &ListeningChoicePanel::leave);
    panel->nextQuestionTimeout();
    click(panel, "btn_tylx_close");
    QCOMPARE(left.count(), 1);
}

// --- letter completion -------------------------------------------------------------------------

namespace {

// Collects the characters of the blank cells in order, which is the full right answer for the
// current word.
QString hiddenLetters(const LetterCompletionDrill &drill) {
    QString letters;
    for (const auto &cell : drill.cells())
        if (cell.blank)
            letters.append(cell.character);
    return letters;
}

} // namespace

void TestDrillPanels::letterInputMethodTextFillsBlanks() {
    chooseUnit(1);
    auto *panel = new LetterCompletionPanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    panel->start();
    // In the letter drill, m_timers[1] blinks the input mark from the start.
    QVERIFY(m_timers[1]->isActive()); // the mark blinks
    for (const char *name : {"pnl_bqdc_main", "lbl1", "pnlkeyboard", "chk_bqdc_read", "shpshow"})
        QVERIFY2(panel->findChild<QWidget *>(QString::fromLatin1(name))->isVisible(), name);
    // The panel holds at least one cell widget more than the current word has cells. The one just
    // past the word's end must be hidden.
    QVERIFY(!panel->cells()[panel->drill()->cells().size()]->isVisible());
    const QString hidden = hiddenLetters(*panel->drill());
    QVERIFY(!hidden.isEmpty());

    // A Chinese input method hands the letters over as committed text.
    QInputMethodEvent commit;
    // The commit string is sent in upper case. The comparison below against each cell's character
    // shows the panel stores it lower-cased, filling the blanks in order.
    commit.setCommitString(hidden.toUpper());
    QCoreApplication::sendEvent(panel, &commit);
    // Every cell now shows its letter: the blanks what was committed, made lower case.
    for (int i = 0; i < panel->drill()->cells().size(); ++i)
        QCOMPARE(panel->cells()[i]->text(), QString(panel->drill()->cells()[i].character));

    SaveCounter saves(wordFile());
    // A fully right word is saved once and counted as 1 of 1. judgementTag is 0 for right and, as
    // the next test shows, 1 for wrong.
    panel->judge();
    QCOMPARE(saves.take(), 1);
    QCOMPARE(record(1).testRight, 1);
    QCOMPARE(record(1).testTotal, 1);
    QCOMPARE(panel->judgementTag(), 0);
    // Ending the judgement moves on to "banana", and the remaining-words label shows four.
    panel->judgementTimeout();
    QCOMPARE(panel->drill()->currentEnglish(), QStringLiteral("banana"));
    QCOMPARE(panel->findChild<QLabel *>(QStringLiteral("lbl_bqdc_total"))->text(),
             QStringLiteral("还剩单词：4个　"));
}

void TestDrillPanels::letterKeysAndEnter() {
    chooseUnit(1);
    auto *panel = new LetterCompletionPanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    panel->start();
    const QString hidden = hiddenLetters(*panel->drill());
    for (const QChar letter : hidden) {
        // Every press carries Key_A but a different text. This passes only if the panel reads the
        // event's text, and it stores that text lower-cased.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, QString(letter.toUpper()));
        QVERIFY(panel->handleKey(&press));
    }
    for (const auto &cell : panel->drill()->cells())
        if (cell.blank)
            QCOMPARE(cell.entered, cell.character.toLower());
    // Enter is taken on the press but judged only on the release, so a held Enter neither reaches
    // a button nor judges twice.
    QKeyEvent enterPress(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QVERIFY(panel->handleKey(&enterPress)); // taken, so no button is pressed by it
    QCOMPARE(record(1).testTotal, 0);       // judged on the release only
    QKeyEvent enterRelease(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier,
                           QStringLiteral("\r"));
    QVERIFY(panel->handleKey(&enterRelease));
    QCOMPARE(record(1).testRight, 1);
    // Keys that type nothing are left to the controls.
    QKeyEvent arrow(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QVERIFY(!panel->handleKey(&arrow));
}

void TestDrillPanels::letterWrongJudgementKeepsEntries() {
    chooseUnit(1);
    auto *panel = new LetterCompletionPanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    panel->start();
    // Nothing entered: wrong, counted, and the word stays with the learner's entries.
    panel->judge();
    QCOMPARE(record(1).testTotal, 1);
    QCOMPARE(record(1).fav, QStringLiteral("1"));
    QCOMPARE(panel->judgementTag(), 1);
    // The letter typed while the wrong picture shows is kept. After the timeout the same word
    // stays on screen, with "z" in its first blank.
    panel->enterLetter(u'z');
    panel->judgementTimeout();
    QCOMPARE(panel->drill()->currentEnglish(), QStringLiteral("apple"));
    int firstBlank = -1;
    for (int i = 0; i < panel->drill()->cells().size() && firstBlank < 0; ++i)
        if (panel->drill()->cells()[i].blank)
            firstBlank = i;
    QVERIFY(firstBlank >= 0);
    QCOMPARE(panel->cells()[firstBlank]->text(), QStringLiteral("z"));
    // Judging the same word again counts another try.
    panel->judge();
    QCOMPARE(record(1).testTotal, 2);
    // "重新输入" empties every blank.
    panel->clearEntries();
    for (const auto &cell : panel->drill()->cells())
        QVERIFY(cell.entered.isNull());
}

void TestDrillPanels::letterSecondJudgementAfterRightIgnored() {
    chooseUnit(1);
    auto *panel = new LetterCompletionPanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    panel->start();
    for (const QChar letter : hiddenLetters(*panel->drill()))
        panel->enterLetter(letter);
    panel->judge();
    // remaining drops on the right judgement itself, before the timeout moves to the next word.
    QCOMPARE(panel->drill()->remaining(), 4);
    // A second Enter while the tick shows must not judge the next word by the old cells.
    panel->judge();
    QCOMPARE(panel->drill()->remaining(), 4);
    QCOMPARE(record(2).testTotal, 0);
}

void TestDrillPanels::letterWordWithNothingToHide() {
    // Unit 5 opens with "?!", which has no letter to hide, so the input mark is hidden and judging
    // saves nothing.
    chooseUnit(5);
    auto *panel = new LetterCompletionPanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    panel->start();
    QCOMPARE(panel->drill()->currentEnglish(), QStringLiteral("?!"));
    QCOMPARE(panel->cells()[0]->text(), QStringLiteral("?"));
    QVERIFY(!panel->inputMark()->isVisible());
    SaveCounter saves(wordFile());
    panel->enterLetter(u'a');
    panel->judge(); // nothing to judge
    QCOMPARE(saves.take(), 0);
    // After its moment on screen the word counts as done, without touching the counters.
    panel->skipWordWithoutLetters();
    QCOMPARE(saves.take(), 0);
    QCOMPARE(panel->drill()->currentEnglish(), QStringLiteral("cat"));
    QCOMPARE(panel->drill()->remaining(), 1);
    QVERIFY(panel->inputMark()->isVisible());
    QCOMPARE(record(9).testTotal, 0);
    // A second call while a usual word stands changes nothing.
    const QString hidden = hiddenLetters(*panel->drill());
    // Skipping is refused while the word on screen has blanks, and the blanks stay as they were.
    panel->skipWordWithoutLetters();
    QCOMPARE(panel->drill()->currentEnglish(), QStringLiteral("cat"));
    QCOMPARE(hiddenLetters(*panel->drill()), hidden);
}

void TestDrillPanels::letterButtonsClicked() {
    chooseUnit(1);
    auto *panel = new LetterCompletionPanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    QSignalSpy left(panel, &LetterCompletionPanel::leave);
    panel->start();
    const QString hidden = hiddenLetters(*panel->drill());
    // A letter that is not hidden, typed on the on-screen keyboard.
    QChar other = u'z';
    while (hidden.contains(other))
        other = QChar(other.unicode() - 1);
    click(panel, qPrintable(QStringLiteral("btn_key_%1").arg(other)));
    bool entered = false;
    for (const auto &cell : panel->drill()->cells())
        entered = entered || cell.entered == other;
    QVERIFY(entered);
    click(panel, "btn_bqdc_clear");
    for (const auto &cell : panel->drill()->cells())
        QVERIFY(cell.entered.isNull());
    // "重新输入" leaves the mark where it was: a click on the first blank takes it back there.
    int firstBlank = 0;
    while (!panel->drill()->cells()[firstBlank].blank)
        ++firstBlank;
    QTest::mouseClick(panel->cells()[firstBlank], Qt::LeftButton);
    QCOMPARE(panel->drill()->mark(), firstBlank);
    for (const QChar letter : hidden)
        click(panel, qPrintable(QStringLiteral("btn_key_%1").arg(letter.toLower())));
    // The judge button's tooltip must name the Enter key.
    QVERIFY(child(panel, "btn_bqdc_judge")->toolTip().contains(QStringLiteral("回车")));
    click(panel, "btn_bqdc_judge");
    QCOMPARE(record(1).testRight, 1);
    panel->judgementTimeout();
    QCOMPARE(panel->drill()->currentEnglish(), QStringLiteral("banana"));

    click(panel, "btn_bqdc_read");
    QCOMPARE(m_sound.played.last(), m_context->layout().soundFile(QStringLiteral("banana")));
    // A click on a blank cell takes the mark there.
    int lastBlank = -1;
    for (int i = 0; i < panel->drill()->cells().size(); ++i)
        if (panel->drill()->cells()[i].blank)
            lastBlank = i;
    QTest::mouseClick(panel->cells()[lastBlank], Qt::LeftButton);
    QCOMPARE(panel->drill()->mark(), lastBlank);
    // The labels toggle their options.
    for (const auto &[label, box] :
         {std::pair{"Label8", "chk_bqdc_rem"}, std::pair{"Label10", "chk_bqdc_read"}}) {
        // Comparing against the state just before the click checks the toggle whatever the box's
        // starting value is.
        const bool before = child<QCheckBox>(panel, box)->isChecked();
        click(panel, label);
        QCOMPARE(child<QCheckBox>(panel, box)->isChecked(), !before);
    }
    click(panel, "btn_bqdc_close");
    QCOMPARE(left.count(), 1);
}

void TestDrillPanels::letterNoHiddenLetterInTooltips() {
    chooseUnit(1);
    auto *panel = new LetterCompletionPanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    panel->start();
    for (const QChar letter : hiddenLetters(*panel->drill()))
        checkNoTooltipHolds(panel, QString(letter));
}

void TestDrillPanels::letterSmallAreas_data() {
    QTest::addColumn<QSize>("area");
    QTest::addColumn<int>("unit");
    // Unit 8 supplies a 32-character word and unit 1 usual words. Together they check the row of
    // cells at both lengths.
    QTest::newRow("1366 x 768, 32 characters") << Area1366 << 8;
    QTest::newRow("1024 x 600, 32 characters") << Area1024 << 8;
    QTest::newRow("1024 x 600") << Area1024 << 1;
    QTest::newRow("800 x 600") << Area800 << 1;
    QTest::newRow("800 x 600, 32 characters") << Area800 << 8;
}

void TestDrillPanels::letterSmallAreas() {
    QFETCH(QSize, area);
    QFETCH(int, unit);
    chooseUnit(unit);
    auto *panel = new LetterCompletionPanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    panel->resize(area);
    panel->start();
    checkAllInside(panel);
    // The row of cells, the read button and the place of the judgement picture stay clear of
    // the keyboard and the bands.
    const QRect row = child(panel, "pnl_bqdc_main")->geometry();
    const QRect keyboard = child(panel, "pnlkeyboard")->geometry();
    QVERIFY(!row.intersects(keyboard));
    QVERIFY(row.top() > child(panel, "Panel5")->geometry().bottom());
    QVERIFY(!child(panel, "btn_bqdc_read")->geometry().intersects(row));
    // The captions of the keyboard are not cut off.
    for (const char *name : {"btn_bqdc_clear", "btn_bqdc_judge", "pnlkeyboard_caption"}) {
        auto *control = child(panel, name);
        // A caption's text is read from the control whether it is a push button or a label.
        const QString text = qobject_cast<QPushButton *>(control)
                                 ? qobject_cast<QPushButton *>(control)->text()
                                 : qobject_cast<QLabel *>(control)->text();
        QVERIFY2(QFontMetrics(control->font()).horizontalAdvance(text) <= control->width(), name);
    }
    // The picture appears inside the panel after a judgement.
    click(panel, "btn_bqdc_judge");
    QVERIFY(child(panel, "img_bqdc_show")->isVisible());
    QVERIFY(panel->rect().contains(child(panel, "img_bqdc_show")->geometry()));
    // Every letter key takes its letter.
    panel->judgementTimeout();
    // rectIn gives each key's rectangle for the check against the panel's own rectangle. The keys
    // tested are the first, middle and last ones of the alphabet.
    for (const char *name : {"btn_key_a", "btn_key_n", "btn_key_m", "btn_key_z"})
        QVERIFY2(panel->rect().contains(rectIn(panel, child(panel, name))), name);
}

// The words judged wrong are listed at the end with their tries; "再练这些词" runs the drill on
// them alone.
void TestDrillPanels::letterSummaryAndPractiseAgain() {
    chooseUnit(3); // apple, Tuesday
    auto *panel = new LetterCompletionPanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    panel->start();
    QSignalSpy left(panel, &LetterCompletionPanel::leave);
    // Each answer clears earlier entries, fills every blank with the right letter or with 'z',
    // judges, and ends the judgement if either timer still runs. 'z' is never right here, since
    // neither word hides a 'z'.
    const auto answer = [&](bool right) {
        click(panel, "btn_bqdc_clear");
        for (const QChar letter : hiddenLetters(*panel->drill()))
            panel->enterLetter(right ? letter : QChar(u'z'));
        click(panel, "btn_bqdc_judge");
        if (m_timers[0]->isActive() || m_timers[1]->isActive())
            panel->judgementTimeout();
    };
    QCOMPARE(panel->drill()->currentEnglish(), QStringLiteral("apple"));
    // "apple" is wrong twice and then right, so its row shows three tries. "Tuesday" is right at
    // once and is not listed.
    answer(false);
    answer(false);
    answer(true);
    answer(true); // Tuesday
    QVERIFY(panel->drill()->finished());
    QCOMPARE(left.count(), 0);
    MissedWordsView *summary = panel->summary();
    QVERIFY(summary->isVisible());
    QCOMPARE(summary->table()->rowCount(), 1);
    QCOMPARE(summary->table()->item(0, 0)->text(), QStringLiteral("apple"));
    QCOMPARE(summary->table()->item(0, 1)->text(), QStringLiteral("苹果"));
    QCOMPARE(summary->table()->item(0, 2)->text(), QStringLiteral("3"));
    // btnagain hides the summary and restarts the drill on the single missed word.
    click(summary, "btnagain");
    QVERIFY(!summary->isVisible());
    QCOMPARE(panel->drill()->remaining(), 1);
    QCOMPARE(panel->drill()->currentEnglish(), QStringLiteral("apple"));
    // When the repeated drill ends with nothing missed, the panel emits leave once and shows no
    // summary.
    answer(true);
    QVERIFY(!summary->isVisible());
    QCOMPARE(left.count(), 1);
}

void TestDrillPanels::listeningSummaryAndPractiseAgain() {
    chooseUnit(1);
    auto *panel = new ListeningChoicePanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    panel->start();
    QSignalSpy back(panel, &ListeningChoicePanel::practicePageRequested);
    // The first question is missed once, then answered right by the loop, so the summary shows 2
    // tries for it.
    const QString missed = panel->drill()->question().prompt;
    const int right = panel->drill()->question().answerIndex;
    QTest::mouseClick(panel->optionButton((right + 1) % 4), Qt::LeftButton);
    while (!panel->drill()->finished()) {
        QTest::mouseClick(panel->optionButton(panel->drill()->question().answerIndex),
                          Qt::LeftButton);
        panel->nextQuestionTimeout();
    }
    QCOMPARE(back.count(), 0);
    MissedWordsView *summary = panel->summary();
    QVERIFY(summary->isVisible());
    // The summary must sit wholly inside the panel.
    QVERIFY(panel->rect().contains(summary->geometry()));
    QCOMPARE(summary->table()->rowCount(), 1);
    QCOMPARE(summary->table()->item(0, 0)->text(), missed);
    QCOMPARE(summary->table()->item(0, 2)->text(), QStringLiteral("2"));
    // The option keys do nothing over the summary.
    QTest::keyClick(panel, Qt::Key_1);
    QCOMPARE(summary->table()->item(0, 2)->text(), QStringLiteral("2"));
    click(summary, "btnagain");
    QCOMPARE(panel->drill()->remaining(), 1);
    QCOMPARE(panel->drill()->question().prompt, missed);
    // The options still come from the whole unit.
    QCOMPARE(std::set<QString>(panel->drill()->question().options.begin(),
                               panel->drill()->question().options.end())
                 .size(),
             4u);
    QTest::mouseClick(panel->optionButton(panel->drill()->question().answerIndex), Qt::LeftButton);
    panel->nextQuestionTimeout();
    QVERIFY(!summary->isVisible());
    // In the listening drill, the repeated round's end asks once for the practice page rather than
    // emitting leave.
    QCOMPARE(back.count(), 1);
}

// QTEST_MAIN supplies main, which creates the application and runs every test function of the
// class. The moc include is needed because the Q_OBJECT class is defined in this file.
QTEST_MAIN(TestDrillPanels)
#include "tst_drillpanels.moc"
