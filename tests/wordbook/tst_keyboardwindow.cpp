// The keyboard game window: keys and input-method text reach the game, restarts, the fall and
// the end of a timed game with its result box.
#include "WordbookFixture.h"
#include "wordbook/KeyboardGameWindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

// Puts character `c` at the top of label 0 where a key can hit it, the others out of reach.
void placeForAHit(KeyboardGame &game, QChar c) {
    // Slot 0 goes to -49, the highest top a key still hits. Every other slot sits at -300 showing
    // '#', out of reach, so only slot 0 can take the hit.
    for (int i = 0; i < KeyboardGame::FallingCount; ++i) {
        KeyboardGame::Falling &f = game.fallingAt(i);
        f.character = i == 0 ? c : QChar(u'#');
        f.top = i == 0 ? -49 : -300;
    }
}

} // namespace

// init gives each slot a fresh fixture and a shown, active window, and cleanup tears both down
// afterwards.
class TestKeyboardWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void showStartsAMediumThreeMinuteGame();
    void keyEventsHit_data();
    void keyEventsHit();
    void inputMethodCommitHits_data();
    void inputMethodCommitHits();
    void otherKeysChangeNothing();
    void keysGoToTheGameNotTheControls();
    void slowRestartsTheGame();
    void oneMinuteGameEndsOnThe61stTick();
    void fallMovesTheLabels();
    void plainCharacters_data();
    void plainCharacters();
    void mediumAndReturnAnswerClicks();

private:
    std::unique_ptr<WordbookContext> m_fixture;
    std::unique_ptr<KeyboardGameWindow> m_window;
};

void TestKeyboardWindow::init() {
    m_fixture = std::make_unique<WordbookContext>();
    QVERIFY(m_fixture->ok());
    m_window = std::make_unique<KeyboardGameWindow>(m_fixture->context());
    m_window->show();
    // The window must be exposed and active before key events sent to it or to its focus widget
    // reach the game.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // The tests step the game themselves.
    m_window->fallTimer()->stop();
    // A restart starts the timers again, as slowRestartsTheGame shows. Until then, nothing falls
    // or counts down unless a test calls fallStep or clockStep.
    m_window->clockTimer()->stop();
}

void TestKeyboardWindow::cleanup() {
    // The window is destroyed first, before the fixture whose context it was built with.
    m_window.reset();
    m_fixture.reset();
}

void TestKeyboardWindow::showStartsAMediumThreeMinuteGame() {
    // rb2 is the medium speed that the status text below names, and the limit box starts on the
    // three-minute entry.
    QVERIFY(m_window->findChild<QRadioButton *>(QStringLiteral("rb2"))->isChecked());
    QCOMPARE(m_window->findChild<QComboBox *>(QStringLiteral("cmb_timer"))->currentText(),
             QStringLiteral("３分钟练习"));
    QCOMPARE(m_window->statusText(), QStringLiteral("转换字母下落速度为：[一般]，重新记录数据。"));
    QCOMPARE(m_window->game()->total(), 0);
    // No slot is inside the field yet.
    for (const KeyboardGame::Falling &f : m_window->game()->falling())
        QVERIFY(f.top < 0);
    const auto *ret = m_window->findChild<QWidget *>(QStringLiteral("btnreturn"));
    // The return button ends 25 pixels short of the right edge, the limit box ends 25 pixels left
    // of the button, and the bottom panel is 55 high.
    QCOMPARE(ret->x(), m_window->width() - ret->width() - 25);
    const auto *limit = m_window->findChild<QWidget *>(QStringLiteral("cmb_timer"));
    QCOMPARE(limit->x(), ret->x() - limit->width() - 25);
    QCOMPARE(m_window->findChild<QWidget *>(QStringLiteral("pnl_bottom"))->height(), 55);
}

void TestKeyboardWindow::keyEventsHit_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("falling");
    // The rows cover a key code with text, a key code alone (a digit too) and text with an unknown
    // key code. Each must hit, so the window takes the character from either the text or the key.
    QTest::newRow("a with text") << int(Qt::Key_A) << "a" << QChar(u'A');
    QTest::newRow("A, key code only") << int(Qt::Key_A) << "" << QChar(u'A');
    QTest::newRow("7, key code only") << int(Qt::Key_7) << "" << QChar(u'7');
    QTest::newRow("z with text, other key code") << int(Qt::Key_unknown) << "z" << QChar(u'Z');
}

void TestKeyboardWindow::keyEventsHit() {
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(QChar, falling);
    placeForAHit(*m_window->game(), falling);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    // The event goes to the focus widget when there is one, as a real key press would.
    QApplication::sendEvent(m_window->focusWidget() ? m_window->focusWidget() : m_window.get(),
                            &press);
    QCOMPARE(m_window->game()->right(), 1);
    QCOMPARE(m_window->game()->total(), 1);
    // One hit out of one gives 100%, and the right-count label shows 1.
    QCOMPARE(m_window->statusText(),
             QStringLiteral("共输入：[1]个字母，有[0]个不正确，正确率：【100%】"));
    QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("lblright"))->text(),
             QStringLiteral("1"));
}

void TestKeyboardWindow::inputMethodCommitHits_data() {
    QTest::addColumn<QString>("commit");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("wrong");
    // A commit counts each character: full-width 'Ａ' hits the 'A' label, and 'aq' hits with 'a'
    // and then misses with 'q', since no slot in reach shows it. A Chinese character is neither
    // right nor wrong.
    QTest::newRow("a") << "a" << 1 << 0;
    QTest::newRow("full-width Ａ") << "Ａ" << 1 << 0;
    QTest::newRow("a then q") << "aq" << 1 << 1;
    QTest::newRow("Chinese text") << "你" << 0 << 0;
}

void TestKeyboardWindow::inputMethodCommitHits() {
    QFETCH(QString, commit);
    QFETCH(int, right);
    QFETCH(int, wrong);
    placeForAHit(*m_window->game(), QChar(u'A'));
    QInputMethodEvent event;
    event.setCommitString(commit);
    QWidget *target = m_window->focusWidget() ? m_window->focusWidget() : m_window.get();
    QApplication::sendEvent(target, &event);
    QCOMPARE(m_window->game()->right(), right);
    QCOMPARE(m_window->game()->wrong(), wrong);
}

void TestKeyboardWindow::otherKeysChangeNothing() {
    const QString before = m_window->statusText();
    // Space, Return and comma are not counted and leave the status text as it was.
    for (const int key : {int(Qt::Key_Space), int(Qt::Key_Return), int(Qt::Key_Comma)})
        QTest::keyClick(m_window.get(), Qt::Key(key));
    QCOMPARE(m_window->game()->total(), 0);
    QCOMPARE(m_window->statusText(), before);
}

void TestKeyboardWindow::keysGoToTheGameNotTheControls() {
    // Focus is on "中"; the arrow key and the letters do not move it to another speed.
    auto *medium = m_window->findChild<QRadioButton *>(QStringLiteral("rb2"));
    // Focus goes to the radio button, so the keys reach a control that would otherwise handle them
    // itself.
    medium->setFocus();
    placeForAHit(*m_window->game(), QChar(u'S'));
    // Right would normally move the checked radio button. The window keeps the key for the game
    // instead, so rb2 stays checked and 'S' still hits.
    QTest::keyClick(medium, Qt::Key_Right);
    QTest::keyClick(medium, Qt::Key_S);
    QVERIFY(medium->isChecked());
    QCOMPARE(m_window->game()->right(), 1);
    // Three hits and a key that hits nothing: 75 %.
    for (const QChar c : {QChar(u'B'), QChar(u'C')}) {
        placeForAHit(*m_window->game(), c);
        // Qt::Key_A to Qt::Key_Z run in alphabet order, so Key_A + ('B' - 'A') is Key_B.
        QTest::keyClick(medium, Qt::Key(Qt::Key_A + (c.unicode() - u'A')));
    }
    placeForAHit(*m_window->game(), QChar(u'X'));
    // Q is typed while slot 0 shows 'X', and that miss makes 3 hits out of 4.
    QTest::keyClick(medium, Qt::Key_Q);
    QCOMPARE(m_window->statusText(),
             QStringLiteral("共输入：[4]个字母，有[1]个不正确，正确率：【75%】"));
}

void TestKeyboardWindow::slowRestartsTheGame() {
    placeForAHit(*m_window->game(), QChar(u'A'));
    // A hit first gives the restart a count to clear.
    m_window->typeCharacter(QChar(u'a'));
    // Choosing rb1 restarts at Slow: the counters are cleared, the fall timer is set to 50, and
    // the clock timer runs again even though init stopped it.
    QVERIFY(ClickControl(m_window.get(), QStringLiteral("rb1")));
    QCOMPARE(m_window->game()->total(), 0);
    QCOMPARE(m_window->game()->speed(), KeyboardGame::Speed::Slow);
    QCOMPARE(m_window->fallTimer()->interval(), 50);
    QCOMPARE(m_window->statusText(), QStringLiteral("转换字母下落速度为：[较慢]，重新记录数据。"));
    QVERIFY(m_window->clockTimer()->isActive());
    // Every slot is placed anew at or above -81, outside the field.
    for (const KeyboardGame::Falling &f : m_window->game()->falling())
        QVERIFY(f.top <= -81);
}

void TestKeyboardWindow::oneMinuteGameEndsOnThe61stTick() {
    // Chosen from the opened list with the mouse: the game takes every key.
    QVERIFY(ClickControl(m_window.get(), QStringLiteral("cmb_timer")));
    auto *limit = m_window->findChild<QComboBox *>(QStringLiteral("cmb_timer"));
    QTRY_VERIFY(limit->view()->isVisible());
    // A release soon after the list opened is taken for the end of the opening click.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    // Row 1 of the model is the one-minute entry, as the expected dialog text shows.
    QTest::mouseClick(limit->view()->viewport(), Qt::LeftButton, {},
                      limit->view()->visualRect(limit->model()->index(1, 0)).center());
    QTRY_COMPARE(limit->currentIndex(), 1);
    // Choosing a limit starts the clock timer. It is stopped again so the test can count the
    // seconds itself.
    QVERIFY(m_window->clockTimer()->isActive());
    m_window->clockTimer()->stop();
    placeForAHit(*m_window->game(), QChar(u'A'));
    // One hit turns the status text into the accuracy line that the end dialog quotes.
    m_window->typeCharacter(QChar(u'a'));
    const QString status = m_window->statusText();
    // Sixty steps leave the game running with no dialog shown. The sixty-first ends it, matching
    // GameClock ending on tick 61.
    for (int second = 1; second <= 60; ++second)
        m_window->clockStep();
    QVERIFY(!m_window->ended());
    QVERIFY(m_fixture->dialogs.shown.isEmpty());
    m_window->clockStep();
    QVERIFY(m_window->ended());
    QVERIFY(!m_window->fallTimer()->isActive());
    // Exactly one dialog is shown: the limit's text, two carriage returns, then the status text
    // captured before the end.
    QCOMPARE(m_fixture->dialogs.shown.size(), 1);
    QCOMPARE(m_fixture->dialogs.last().title, QStringLiteral("键盘练习提示！"));
    QCOMPARE(m_fixture->dialogs.last().text,
             QStringLiteral("【 １分钟练习 】键盘字母的水平：\r\r") + status);
    // The labels are named lbl1 up to lbl<FallingCount>, and every one is blank after the end.
    for (int i = 1; i <= KeyboardGame::FallingCount; ++i)
        QVERIFY(m_window->findChild<QLabel *>(QStringLiteral("lbl%1").arg(i))->text().isEmpty());
    // The field stays still: no fall, no keys, until a restart.
    m_window->fallStep();
    m_window->typeCharacter(QChar(u'b'));
    // Neither the fall step nor the key changed anything, so total is still the 1 from before the
    // end.
    QCOMPARE(m_window->game()->total(), 1);
    // rb3 restarts at Fast: the game runs again, and the fall timer ticks every 30.
    QVERIFY(ClickControl(m_window.get(), QStringLiteral("rb3")));
    QVERIFY(!m_window->ended());
    QVERIFY(m_window->fallTimer()->isActive());
    QCOMPARE(m_window->fallTimer()->interval(), 30);
}

void TestKeyboardWindow::fallMovesTheLabels() {
    KeyboardGame &game = *m_window->game();
    // The bottom panel's y is the bottom that the slots' tops are measured against here.
    const int bottom = m_window->findChild<QWidget *>(QStringLiteral("pnl_bottom"))->y();
    for (int i = 0; i < KeyboardGame::FallingCount; ++i) {
        // Slot i starts at 10 * i with speed 2.
        game.fallingAt(i).top = 10 * i;
        game.fallingAt(i).speed = 2;
    }
    // Two reach the bottom in the same tick: one miss.
    game.fallingAt(3).top = bottom;
    // Slots 3 and 5 stand at and past the bottom, and one step counts a single miss for both.
    game.fallingAt(5).top = bottom + 4;
    m_window->fallStep();
    QCOMPARE(game.wrong(), 1);
    // One typed and one wrong gives 0%.
    QCOMPARE(m_window->statusText(),
             QStringLiteral("共输入：[1]个字母，有[1]个不正确，正确率：【0%】"));
    auto *first = m_window->findChild<QLabel *>(QStringLiteral("lbl1"));
    QVERIFY(first->isVisible());
    // lbl1 shows slot 0: its top went from 0 to 2, its x is the slot's left, and its text is the
    // slot's character.
    QCOMPARE(first->y(), 2);
    QCOMPARE(first->x(), game.falling()[0].left);
    QCOMPARE(first->text(), QString(game.falling()[0].character));
}

void TestKeyboardWindow::plainCharacters_data() {
    QTest::addColumn<QChar>("typed");
    QTest::addColumn<QChar>("plain");
    // In Unicode, each full-width letter or digit sits 0xFEE0 above its ASCII form, e.g. 0xFF21 -
    // 0xFEE0 = 0x41, 'A'. The full-width comma stays as typed, and a plain character passes
    // through unchanged.
    QTest::newRow("Ａ") << QChar(0xFF21) << QChar(u'A');
    QTest::newRow("ｚ") << QChar(0xFF5A) << QChar(u'z');
    QTest::newRow("０") << QChar(0xFF10) << QChar(u'0');
    QTest::newRow("９") << QChar(0xFF19) << QChar(u'9');
    QTest::newRow("full-width comma stays") << QChar(0xFF0C) << QChar(0xFF0C);
    QTest::newRow("plain b") << QChar(u'b') << QChar(u'b');
}

void TestKeyboardWindow::plainCharacters() {
    QFETCH(QChar, typed);
    QFETCH(QChar, plain);
    QCOMPARE(PlainCharacter(typed), plain);
}

void TestKeyboardWindow::mediumAndReturnAnswerClicks() {
    // rb3 and then rb2 each switch the fall timer's interval, and the medium status text comes
    // back.
    QVERIFY(ClickControl(m_window.get(), QStringLiteral("rb3")));
    QCOMPARE(m_window->fallTimer()->interval(), 30);
    QVERIFY(ClickControl(m_window.get(), QStringLiteral("rb2")));
    QCOMPARE(m_window->fallTimer()->interval(), 38);
    QCOMPARE(m_window->statusText(), QStringLiteral("转换字母下落速度为：[一般]，重新记录数据。"));
    // The return button hides the window and stops both timers.
    QVERIFY(ClickControl(m_window.get(), QStringLiteral("btnreturn")));
    QVERIFY(!m_window->isVisible());
    QVERIFY(!m_window->fallTimer()->isActive());
    QVERIFY(!m_window->clockTimer()->isActive());
}

QTEST_MAIN(TestKeyboardWindow)
#include "tst_keyboardwindow.moc"
