// The dictation panel and its result window, driven on a small content folder: what each
// learner action shows, and the new-word flags the result window writes.

#include "DrillPanelFixture.h"

// Each test runs on a fresh fixture through init() and cleanup().
class TestDictationPanel : public DrillPanelFixture {
    Q_OBJECT

private Q_SLOTS:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void dictationTwoWordTyping();
    void dictationResizeKeepsTypedText();
    void dictationEnterOnBlankAnswer_data();
    void dictationEnterOnBlankAnswer();
    void dictationManualPaper();
    void dictationUnitsTooSmall_data();
    void dictationUnitsTooSmall();
    void resultFlagsTickedWordsInOneSave();
    void resultNothingTickedWritesNothing();
    void resultUnreadableWordFile();
    void dictateTheWrongWordsAgain();
    void resultPaperMode();
    void resultRowClickAndSelectAll();
    void dictationButtonsClicked();
    void dictationSmallAreas_data();
    void dictationSmallAreas();
};

// --- dictation ---------------------------------------------------------------------------------

namespace {

// Sends only the release of Return, with no press, straight to the box. The tests expect the panel
// to act on this release alone.
void releaseEnter(QLineEdit *box) {
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(box, &release);
}

} // namespace

// Unit 3 holds "apple" and "Tuesday".
void TestDictationPanel::dictationTwoWordTyping() {
    chooseUnit(3);
    DictationListWindow results(*m_context);
    auto *panel = new DictationPanel(*m_context, m_timers[0].get(), m_timers[1].get());
    panel->setResultWindow(&results);
    showPanel(panel);
    // Entering shows only the start controls; the dictation view stays hidden until a mode is
    // chosen.
    panel->enter();
    QVERIFY(panel->isVisible());
    QVERIFY(!panel->dictationView()->isVisible());
    for (const char *name : {"btn_wnnx1", "btnonpc", "cmb_timer", "Label2"})
        QVERIFY2(panel->findChild<QWidget *>(QString::fromLatin1(name))->isVisible(), name);
    // Starting reads the first word at once: 1 of 2, progress 50, a 15 s countdown from the
    // default interval, timer 0 running, and apple's sound played.
    panel->startTyping();
    QVERIFY(panel->dictationView()->isVisible());
    for (const char *name : {"txtword", "btnnext", "btnreplay", "prog_In", "lbl_wnnx_state"})
        QVERIFY2(panel->findChild<QWidget *>(QString::fromLatin1(name))->isVisible(), name);
    auto *state = panel->findChild<QLabel *>(QStringLiteral("lbl_wnnx_state"));
    auto *progress = panel->findChild<QProgressBar *>(QStringLiteral("prog_In"));
    auto *timeLeft = panel->findChild<QLabel *>(QStringLiteral("lbltimeleft"));
    QCOMPARE(state->text(),
             QStringLiteral("已经听写【1】词，共【2】词_______当前课程：") + m_context->unit.title);
    QCOMPARE(progress->value(), 50);
    QCOMPARE(timeLeft->text(), QStringLiteral("15　"));
    QVERIFY(m_timers[0]->isActive());
    QCOMPARE(m_sound.played.last(), m_context->layout().soundFile(QStringLiteral("apple")));
    // The countdown slot is called directly instead of waiting for the timer.
    panel->countdownTimeout();
    QCOMPARE(timeLeft->text(), QStringLiteral("14　"));

    // Enter on a non-blank answer moves on and empties the box.
    panel->answerBox()->setText(QStringLiteral(" Apple "));
    releaseEnter(panel->answerBox());
    QCOMPARE(progress->value(), 100);
    QVERIFY(state->text().startsWith(QStringLiteral("已经听写【2】词，共【2】词")));
    QVERIFY(panel->answerBox()->text().isEmpty());

    panel->answerBox()->setText(QStringLiteral("Tusday"));
    // The counter is made here so it counts only saves from finishing.
    SaveCounter saves(wordFile());
    // Finishing shows a dialog, stops timer 0 and hides the view. Progress stays at 100 because
    // the finishing step does not touch the bar.
    panel->step(); // "下一个" on the last word finishes
    QCOMPARE(m_dialogs.last().title, DictationFinishedTitle());
    QCOMPARE(m_dialogs.last().text, DictationFinishedText());
    QVERIFY(!m_timers[0]->isActive());
    QVERIFY(!panel->dictationView()->isVisible());
    QCOMPARE(progress->value(), 100);
    QCOMPARE(saves.take(), 0); // dictation never counts

    // Column 4 holds the typed answer and column 5 the mark. "Tusday" is wrong, so its row is
    // ticked and drawn in red.
    QVERIFY(results.isVisible());
    QTableWidget *list = results.list();
    QCOMPARE(list->rowCount(), 2);
    QCOMPARE(list->item(0, 4)->text(), QStringLiteral("Apple"));
    QCOMPARE(list->item(0, 5)->text(), QStringLiteral("√"));
    QCOMPARE(list->item(1, 5)->text(), QStringLiteral("×"));
    QVERIFY(!results.isTicked(0));
    QVERIFY(results.isTicked(1));
    QCOMPARE(list->item(1, 4)->foreground().color(), QColor(Qt::red));
    QCOMPARE(results.totals()->text(), QStringLiteral("单词总数：2，错词数：1 "));
    // The letters where the spelling went wrong are marked in the wrong row only.
    QVERIFY(!list->item(1, 4)->data(Qt::UserRole + 1).toString().isEmpty());
    QVERIFY(list->item(0, 4)->data(Qt::UserRole + 1).toString().isEmpty());
}

void TestDictationPanel::dictationResizeKeepsTypedText() {
    chooseUnit(3);
    auto *panel = new DictationPanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    panel->enter();
    panel->startTyping();
    panel->answerBox()->setText(QStringLiteral("app"));
    // The resize must keep the typed text. The next button is centred at (900 - width) / 2, and
    // the typing area sits at 560 / 2 + 40 = 320.
    panel->resize(900, 560);
    QCOMPARE(panel->answerBox()->text(), QStringLiteral("app"));
    auto *next = panel->findChild<QPushButton *>(QStringLiteral("btnnext"));
    QCOMPARE(next->x(), (900 - next->width()) / 2);
    auto *typing = panel->findChild<QWidget *>(QStringLiteral("pnlpcword"));
    QCOMPARE(typing->y(), 560 / 2 + 40);
    // Moving on empties it.
    panel->step();
    QVERIFY(panel->answerBox()->text().isEmpty());
    // The unfinished "app" becomes the first word's answer.
    QCOMPARE(panel->session()->typedAnswers(), QStringList{QStringLiteral("app")});
}

// Empty or blank text keeps the position at 1; a word moves it to 2.
void TestDictationPanel::dictationEnterOnBlankAnswer_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("position");
    QTest::newRow("empty") << QString() << 1;
    QTest::newRow("blanks") << QStringLiteral("   ") << 1;
    QTest::newRow("word") << QStringLiteral("apple") << 2;
}

void TestDictationPanel::dictationEnterOnBlankAnswer() {
    QFETCH(QString, typed);
    QFETCH(int, position);
    chooseUnit(3);
    auto *panel = new DictationPanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    panel->enter();
    panel->startTyping();
    panel->answerBox()->setText(typed);
    releaseEnter(panel->answerBox());
    QCOMPARE(panel->session()->position(), position);
}

void TestDictationPanel::dictationManualPaper() {
    chooseUnit(3);
    auto *panel = new DictationPanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    panel->enter();
    // Index 7 is the manual interval, so starting runs neither timer and the countdown label stays
    // empty.
    panel->findChild<QComboBox *>(QStringLiteral("cmb_timer"))->setCurrentIndex(7); // "手动"
    panel->startPaper();
    QVERIFY(!panel->typing());
    QVERIFY(!m_timers[0]->isActive());
    QVERIFY(!m_timers[1]->isActive());
    QVERIFY(panel->findChild<QLabel *>(QStringLiteral("lbltimeleft"))->text().isEmpty());
    QCOMPARE(panel->session()->position(), 1);
    panel->replay();
    QCOMPARE(m_sound.played.last(), m_context->layout().soundFile(QStringLiteral("apple")));
    // Clicking next in manual mode moves to position 2 and still shows no countdown.
    panel->findChild<QPushButton *>(QStringLiteral("btnnext"))->click();
    QCOMPARE(panel->session()->position(), 2);
    QVERIFY(panel->findChild<QLabel *>(QStringLiteral("lbltimeleft"))->text().isEmpty());
}

// Unit 4 has no words, so it shows the no-words text and emits noWords. Unit 2 has one word, so it
// shows the one-word text with no signal.
void TestDictationPanel::dictationUnitsTooSmall_data() {
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("noWordsSignal");
    QTest::newRow("no words") << 4 << DictationNoWordsText() << true;
    QTest::newRow("one word") << 2 << DictationOneWordText() << false;
}

void TestDictationPanel::dictationUnitsTooSmall() {
    QFETCH(int, unit);
    QFETCH(QString, text);
    QFETCH(bool, noWordsSignal);
    chooseUnit(unit);
    auto *panel = new DictationPanel(*m_context, m_timers[0].get(), m_timers[1].get());
    // The fixture owns the panel without showing it, so the test checks that entering does not
    // show it.
    m_panel.reset(panel);
    // The spy is made before enter(), so it can catch the signal emitted during it.
    QSignalSpy noWords(panel, &DictationPanel::noWords);
    panel->enter();
    QCOMPARE(m_dialogs.last().title, DictationTitle());
    QCOMPARE(m_dialogs.last().text, text);
    QCOMPARE(noWords.count(), noWordsSignal ? 1 : 0);
    QVERIFY(!panel->isVisible());
}

// --- the result window -------------------------------------------------------------------------

void TestDictationPanel::resultFlagsTickedWordsInOneSave() {
    // Unit 1 is apple, banana, cat, dog and egg. "banan", "dgo" and the empty answer are wrong, so
    // 3 of the 5 are wrong.
    chooseUnit(1);
    DictationListWindow results(*m_context);
    results.showResults(m_context->unit.words,
                        {QStringLiteral("apple"), QStringLiteral("banan"), QStringLiteral("cat"),
                         QStringLiteral("dgo"), QString()},
                        wordFile(), QPoint(0, 0));
    QCOMPARE(results.totals()->text(), QStringLiteral("单词总数：5，错词数：3 "));
    // The columns share the list's width without a sideways scroll bar.
    QTableWidget *list = results.list();
    // The visible columns must fit in the viewport with no sideways scroll bar, yet fill it to
    // within 12 px.
    int columns = 0;
    for (int column = 0; column < list->columnCount(); ++column)
        columns += list->isColumnHidden(column) ? 0 : list->columnWidth(column);
    QVERIFY2(columns <= list->viewport()->width(),
             qPrintable(QStringLiteral("%1 > %2").arg(columns).arg(list->viewport()->width())));
    QVERIFY(columns > list->viewport()->width() - 12);
    // The counter starts after the results are shown, so only the add is counted.
    SaveCounter saves(wordFile());
    // Answers yes to the confirming question; all three flags then go out in a single save.
    m_dialogs.questionAnswers.enqueue(true);
    results.addTickedToNewWords();
    QCOMPARE(saves.take(), 1);
    QCOMPARE(m_dialogs.last().title, QStringLiteral("生词添加成功！"));
    QCOMPARE(m_dialogs.last().text, QStringLiteral("已经成功将选中的3个单词加入生词！"));
    const QStringList expected = {u"0"_qs, u"1"_qs, u"0"_qs, u"1"_qs, u"1"_qs};
    // The three wrong words, at positions 2, 4 and 5, get Fav "1".
    for (int i = 0; i < 5; ++i)
        QCOMPARE(record(i + 1).fav, expected[i]);

    // "No" writes nothing.
    m_dialogs.questionAnswers.enqueue(false);
    // The queued "no" leaves the file unsaved.
    results.addTickedToNewWords();
    QCOMPARE(saves.take(), 0);
}

// Every answer is wrong, so every row starts ticked; untick them all first.
void TestDictationPanel::resultNothingTickedWritesNothing() {
    chooseUnit(1);
    DictationListWindow results(*m_context);
    results.showResults(m_context->unit.words, {u"x"_qs, u"y"_qs, u"z"_qs, u"w"_qs, u"v"_qs},
                        wordFile(), QPoint(0, 0));
    results.setAllTicked(false);
    SaveCounter saves(wordFile());
    results.addTickedToNewWords();
    QCOMPARE(saves.take(), 0);
    QCOMPARE(m_dialogs.last().text,
             QStringLiteral("没有选中要加入的生词。\r请保证单词最前面的复选框选中"));

    // A window without rows says so before asking.
    results.close();
    // Closing the window empties its rows.
    QCOMPARE(results.list()->rowCount(), 0);
    // The dialog count is kept so the test can check that exactly one more dialog shows, and that
    // it is information, not a question.
    const int asked = int(m_dialogs.shown.size());
    results.addTickedToNewWords();
    QCOMPARE(m_dialogs.shown.size(), asked + 1);
    QCOMPARE(m_dialogs.last().kind, RecordingDialogs::Kind::Information);
    QCOMPARE(m_dialogs.last().text, QStringLiteral("没有选中单词记录。"));
}

void TestDictationPanel::resultUnreadableWordFile() {
    chooseUnit(1);
    DictationListWindow results(*m_context);
    // The word file path points at a file that does not exist.
    results.showResults(m_context->unit.words, {u"x"_qs, u"y"_qs, u"z"_qs, u"w"_qs, u"v"_qs},
                        m_dir->path() + QStringLiteral("/Data/RJ/xml/missing.xml"), QPoint(0, 0));
    results.addTickedToNewWords();
    QCOMPARE(m_dialogs.last().title, QStringLiteral("添加生词说明！"));
    QCOMPARE(m_dialogs.last().text, QStringLiteral("词库信息错误，添加生词失败！"));
}

// "重听写错词" dictates only the words typed wrong, and their results list them alone; a paper
// dictation, which judges nothing, does not offer it.
void TestDictationPanel::dictateTheWrongWordsAgain() {
    // "banan" and "dgo" are typed wrong, so 2 words are wrong.
    chooseUnit(1); // apple banana cat dog egg
    DictationListWindow results(*m_context);
    auto *panel = new DictationPanel(*m_context, m_timers[0].get(), m_timers[1].get());
    panel->setResultWindow(&results);
    showPanel(panel);
    panel->enter();
    panel->startTyping();
    for (const QString &typed :
         {QStringLiteral("apple"), QStringLiteral("banan"), QStringLiteral("cat"),
          QStringLiteral("dgo"), QStringLiteral("egg")}) {
        panel->answerBox()->setText(typed);
        panel->step();
    }
    QVERIFY(results.isVisible());
    auto *again = results.findChild<QPushButton *>(QStringLiteral("btnagain"));
    QVERIFY(again && again->isVisible());
    QCOMPARE(results.totals()->text(), QStringLiteral("单词总数：5，错词数：2 "));

    // The played list is cleared so the first sound heard afterwards is the re-dictation's.
    m_sound.played.clear();
    // Dictating again hides the results and reads only the wrong words: banana first, counted as 1
    // of 2.
    QTest::mouseClick(again, Qt::LeftButton);
    QVERIFY(!results.isVisible());
    QVERIFY(panel->dictationView()->isVisible());
    QCOMPARE(m_sound.played.last(), m_context->layout().soundFile(QStringLiteral("banana")));
    auto *state = panel->findChild<QLabel *>(QStringLiteral("lbl_wnnx_state"));
    QVERIFY(state->text().startsWith(QStringLiteral("已经听写【1】词，共【2】词")));
    panel->answerBox()->setText(QStringLiteral("banana"));
    panel->step();
    QCOMPARE(m_sound.played.last(), m_context->layout().soundFile(QStringLiteral("dog")));
    panel->answerBox()->setText(QStringLiteral("dog"));
    panel->step();
    // The new results list just those two words, both right, so the again button hides.
    QVERIFY(results.isVisible());
    QCOMPARE(results.list()->rowCount(), 2);
    QCOMPARE(results.list()->item(0, 2)->text(), QStringLiteral("banana"));
    QCOMPARE(results.list()->item(1, 2)->text(), QStringLiteral("dog"));
    QCOMPARE(results.totals()->text(), QStringLiteral("单词总数：2，错词数：0 "));
    // All right: nothing left to dictate again.
    QVERIFY(!again->isVisible());
    // Paper mode judges nothing.
    results.showResults(m_context->unit.words, {}, wordFile(), QPoint(0, 0));
    // Empty answers mean paper mode, which offers no dictating again.
    QVERIFY(!again->isVisible());
}

void TestDictationPanel::resultPaperMode() {
    chooseUnit(3);
    DictationListWindow results(*m_context);
    // Empty answers put the window in paper mode.
    results.showResults(m_context->unit.words, {}, wordFile(), QPoint(0, 0));
    QVERIFY(!results.typingMode());
    // Paper mode hides columns 5 and 6.
    QVERIFY(results.list()->isColumnHidden(5));
    QVERIFY(results.list()->isColumnHidden(6));
    for (int row = 0; row < 2; ++row) {
        QCOMPARE(results.list()->item(row, 4)->text(), QStringLiteral("纸上听写"));
        QVERIFY(!results.isTicked(row));
    }
    QCOMPARE(results.totals()->text(), QStringLiteral("单词总数：2个，在纸上听写。"));
    // The row backgrounds alternate between the two colours.
    QCOMPARE(results.list()->item(0, 0)->background().color(), QColor(184, 206, 248));
    QCOMPARE(results.list()->item(1, 0)->background().color(), QColor(180, 180, 218));
    QVERIFY(results.windowFlags() & Qt::WindowStaysOnTopHint);
}

void TestDictationPanel::resultRowClickAndSelectAll() {
    chooseUnit(3);
    DictationListWindow results(*m_context);
    results.showResults(m_context->unit.words, {}, wordFile(), QPoint(0, 0));
    // A row click toggles its tick, makes it the current row and plays its word.
    results.clickRow(1);
    QVERIFY(results.isTicked(1));
    QCOMPARE(results.list()->currentRow(), 1);
    QCOMPARE(m_sound.played.last(), m_context->layout().soundFile(QStringLiteral("Tuesday")));
    results.clickRow(1);
    QVERIFY(!results.isTicked(1));
    results.setAllTicked(true);
    QVERIFY(results.isTicked(0) && results.isTicked(1));
    results.setAllTicked(false);
    QVERIFY(!results.isTicked(0) && !results.isTicked(1));
}

// click() also checks that each control is visible before clicking it.
void TestDictationPanel::dictationButtonsClicked() {
    chooseUnit(3);
    DictationListWindow results(*m_context);
    auto *panel = new DictationPanel(*m_context, m_timers[0].get(), m_timers[1].get());
    panel->setResultWindow(&results);
    showPanel(panel);
    panel->enter();
    click(panel, "btnonpc");
    QVERIFY(panel->typing());
    QCOMPARE(panel->session()->position(), 1);
    click(panel, "btnreplay");
    QCOMPARE(m_sound.played.last(), m_context->layout().soundFile(QStringLiteral("apple")));
    // Typed on the real box and ended with the real Enter key.
    QTest::keyClicks(panel->answerBox(), QStringLiteral("apple"));
    QTest::keyClick(panel->answerBox(), Qt::Key_Return);
    QCOMPARE(panel->session()->position(), 2);
    QTest::keyClicks(panel->answerBox(), QStringLiteral("tusday"));
    click(panel, "btnnext");
    QVERIFY(results.isVisible());
    QCOMPARE(results.list()->item(1, 4)->text(), QStringLiteral("tusday"));

    // "选择全部" and "将选中单词加入生词本" on the result window.
    click(&results, "chkall");
    QVERIFY(results.isTicked(0) && results.isTicked(1));
    click(&results, "chkall");
    QVERIFY(!results.isTicked(0) && !results.isTicked(1));
    QTableWidget *list = results.list();
    // A mouse click on a cell in column 2 ticks only that row.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(1, 2)).center());
    QVERIFY(results.isTicked(1));
    QVERIFY(!results.isTicked(0));
    SaveCounter saves(wordFile());
    m_dialogs.questionAnswers.enqueue(true);
    click(&results, "btnjudge");
    QCOMPARE(saves.take(), 1);
    QCOMPARE(m_dialogs.last().text, QStringLiteral("已经成功将选中的1个单词加入生词！"));
    // Record 8 is Tuesday: unit 1 fills 1 to 5, unit 2 fills 6, and unit 3 starts at 7.
    QCOMPARE(record(8).fav, QStringLiteral("1"));
    results.close();

    // The paper dictation starts from its own button.
    click(panel, "btn_wnnx1");
    QVERIFY(!panel->typing());
    QCOMPARE(panel->session()->position(), 1);
}

void TestDictationPanel::dictationSmallAreas_data() {
    QTest::addColumn<QSize>("area");
    QTest::newRow("1366 x 768") << Area1366;
    QTest::newRow("1024 x 600") << Area1024;
    QTest::newRow("800 x 600") << Area800;
}

void TestDictationPanel::dictationSmallAreas() {
    QFETCH(QSize, area);
    chooseUnit(1);
    auto *panel = new DictationPanel(*m_context, m_timers[0].get(), m_timers[1].get());
    showPanel(panel);
    // The panel is resized before enter(), so the start controls are laid out for the smaller
    // area.
    panel->resize(area);
    panel->enter();
    // A label fits when its text's width is no more than the label's width.
    const auto fits = [](QLabel *label) {
        return QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->width();
    };
    QVERIFY(fits(child<QLabel>(panel, "Label2")));
    checkAllInside(panel);
    // The layout is checked again after typing starts, since that mode shows other controls.
    click(panel, "btnonpc");
    checkAllInside(panel);
    QVERIFY(fits(child<QLabel>(panel, "lblinfo")));
    auto *state = child<QLabel>(panel, "lbl_wnnx_state");
    QVERIFY(fits(state));
    // All five of unit 1's words are counted in the state text.
    QVERIFY(state->text().startsWith(QStringLiteral("已经听写【1】词，共【5】词")));
}

QTEST_MAIN(TestDictationPanel)
#include "tst_dictationpanel.moc"
