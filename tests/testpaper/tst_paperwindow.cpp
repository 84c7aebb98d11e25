// The paper window as a learner uses it: every toolbar button, print menu item, the clock, the
// analysis and listening buttons, the answer key box, the wheel and Tab, each reached through the
// real widget.
#include "RecordingSound.h"
#include "SampleContent.h"
#include "SamplePaper.h"
#include "common/Random.h"
#include "common/RecordingDialogs.h"
#include "content/ContentLayout.h"
#include "context/ProgramContext.h"
#include "testpaper/PaperControls.h"
#include "testpaper/PaperLint.h"
#include "testpaper/PaperPrinting.h"
#include "testpaper/PaperSheet.h"
#include "testpaper/PaperWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

namespace {

// Clicks the middle of the widget with the left button. QVERIFY expands to a return, so a null
// widget ends only this helper. The failure is still recorded, and the calling test runs on to its
// next check.
void Click(QWidget *widget) {
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// One notch of the wheel over `widget`, towards the learner (down) or away (up).
void Wheel(QWidget *widget, bool down) {
    // The event goes straight to the widget through sendEvent, so no real cursor or window focus
    // is needed. If the widget ignores the event, it passes to its parents, which is how a wheel
    // over a child can still scroll the paper. An angle delta of 120 is one notch; a negative y
    // turns the wheel towards the learner.
    const QPointF at = QPointF(widget->rect().center());
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, down ? -120 : 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}

// A paper long enough to scroll: a choice with analysis and listening, blanks, true-false marks,
// a sound option, and many lines of passage below.
QList<PaperItem> WindowPaper() {
    // The first three items give one listening button, one option sound button, two blanks and two
    // true-false boxes; the listening and analysis tests rely on exactly these.
    QList<PaperItem> items{
        PaperItemOf(3, {{"bt", u"1. Listen and choose."_s},
                        {"item1", u"What does Tom like?"_s},
                        {"item2", u"apples"_s},
                        {"item3", u"pears.mp3"_s},
                        {"item6", u"A"_s},
                        {"item7", u"2"_s},
                        {"item13", u"20"_s},
                        {"topicsnd", u"Tom likes apples."_s},
                        {"jiexi", u"Tom 说他喜欢苹果。"_s}}),
        PaperItemOf(1, {{"bt", u"2. Fill in."_s},
                        {"item1", u"My (  ) is Amy and I am (  )."_s},
                        {"item2", u"name|twelve"_s},
                        {"item13", u"20"_s}}),
        PaperItemOf(8, {{"bt", u"3. True or false."_s},
                        {"item1", u"The sun is hot. (     ) Fish can fly. (     )"_s},
                        {"item2", u"√|×"_s},
                        {"item13", u"20"_s}}),
    };
    // Twelve passages, each with its line repeated twelve times, make the sheet much taller than
    // the 600-pixel window. The wheel tests need a scroll bar maximum above 100, and the
    // next-wrong test needs room to scroll away from the wrong items.
    for (int i = 0; i < 12; ++i)
        items.append(PaperItemOf(
            10, {{"bt", u"Passage %1"_s.arg(i)},
                 {"item1", u"A long passage line that fills the sheet. "_s.repeated(12)}}));
    return items;
}

// Every kind of answer in reading order, for working through by keys: a written answer first,
// whose box once kept Tab to itself.
QList<PaperItem> KeyboardPaper() {
    // Five items, one of each kind the keyboard tests work through, in the order Tab is expected
    // to reach them.
    return {
        PaperItemOf(9, {{"bt", u"1. 回答问题：What's your English teacher's name?"_s},
                        {"item1", u"Answer in English."_s},
                        {"item2", u"Her name is Miss Gao."_s}}),
        PaperItemOf(1, {{"bt", u"2. Fill in."_s},
                        {"item1", u"My (  ) is Amy."_s},
                        {"item2", u"name"_s},
                        {"item13", u"25"_s}}),
        PaperItemOf(6, {{"bt", u"3. Match."_s},
                        {"item1", u"cat"_s},
                        {"item2", u"猫"_s},
                        {"item3", u"dog"_s},
                        {"item4", u"狗"_s},
                        {"item9", u"1423"_s},
                        {"item13", u"25"_s}}),
        PaperItemOf(7, {{"item1", u"He "_s},
                        {"item2", u"is"_s},
                        {"item3", u"are"_s},
                        {"item4", u" my friend."_s},
                        {"item8", u"2"_s}, // "are" is struck
                        {"item13", u"25"_s}}),
        PaperItemOf(8, {{"bt", u"5. True or false."_s},
                        {"item1", u"The sun is hot. (     )"_s},
                        {"item2", u"√"_s},
                        {"item13", u"25"_s}}),
    };
}

// Keys go to whichever widget holds the focus, as they would for a learner at the keyboard.
// Without a focus widget, the check fails and no key is sent.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, key, modifiers);
}

} // namespace

// QTest calls init before every test function and every data row, and cleanup after each. So every
// test gets a fresh content tree, fresh recorders and a window of its own.
class TestPaperWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void submitButtonSubmits();
    void backgroundButtonRecolours();
    void handwritingButtonStartsAndStopsThePad();
    void helpButton();
    void exitButtonCloses();
    void printMenuItems_data();
    void printMenuItems();
    void clockTicks();
    void analysisButtonBeforeAndAfterSubmission();
    void listeningButtonsPlay();
    void answerKeyCopiesBlankLines();
    void toolbarIconsAllFullSize();
    void clockNeverCut_data();
    void clockNeverCut();
    void wheelScrollsTheSheet_data();
    void wheelScrollsTheSheet();
    void wheelNeverChangesADropDown();
    void tabStaysInThePaper();
    void paperPastTheLimitRefused();
    void tabLeavesTheWrittenAnswer();
    void everyAnswerByKeys();
    void focusedEntryIsMarked_data();
    void focusedEntryIsMarked();
    void submitAsksAboutUnansweredItems();
    void nextWrongItemGoesRound();
    void teacherPrints();

private:
    // Clicks the print menu's item `name` where the open menu shows it.
    void clickPrintItem(const QString &name);
    PaperWindow *open(QWidget *host = nullptr, const QString &paper = u"window"_s);
    template<typename T = QWidget> T *control(const QString &name) const {
        return m_window->findChild<T *>(name);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    RecordingDialogs m_dialogs;
    RecordingSound m_sound;
    Random m_random{1};
    std::unique_ptr<ProgramContext> m_context;
    std::unique_ptr<QWidget> m_host;
    PaperWindow *m_window = nullptr;
};

// The sample content is written first, then the long paper as window.xml under book13. open()
// always asks for that book.
void TestPaperWindow::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(WriteSampleContent(m_dir->path()));
    QVERIFY(WritePaper(m_dir->path() + u"/Data/RJ/ceshi/book13/window.xml"_s, WindowPaper()));
    // The recorders are reset before the context is built over them. Tests read what the window
    // showed and played from m_dialogs and m_sound, so earlier tests must leave nothing behind.
    m_dialogs = RecordingDialogs();
    m_sound.played.clear();
    m_context =
        std::make_unique<ProgramContext>(m_dir->path(), Settings(), m_dialogs, m_random, m_sound);
}

// The window is deleted before the host. When the window is a child of the host, deleting the host
// first would also delete the window and leave m_window dangling. Deleting the child first takes
// it out of the host's children.
void TestPaperWindow::cleanup() {
    delete m_window;
    m_window = nullptr;
    m_host.reset();
}

// Any paper name other than "window" is written fresh with KeyboardPaper. The default name uses
// the file init wrote, or one a test wrote over it before calling open.
PaperWindow *TestPaperWindow::open(QWidget *host, const QString &paper) {
    if (paper != u"window"_s)
        WritePaper(m_dir->path() + u"/Data/RJ/ceshi/book13/"_s + paper + u".xml"_s,
                   KeyboardPaper());
    m_window = new PaperWindow(*m_context, host);
    m_window->setPaper(paper, u"book13"_s);
    m_window->shownTitle()->setText(u"七年级上册window"_s);
    // 1024 x 600 is the size most checks assume. clockNeverCut resizes it afterwards.
    m_window->resize(1024, 600);
    if (host)
        host->show();
    m_window->show();
    // The host is made active when there is one, because the paper window is then its child rather
    // than a top-level window. Focus and key events follow the active window.
    QApplication::setActiveWindow(host ? host : m_window);
    return m_window;
}

// After submission the clock stops and the result panel is shown at 200 pixels wide. A second
// press only brings up a message, which the last check reads.
void TestPaperWindow::submitButtonSubmits() {
    open();
    QVERIFY(m_window->builder());
    Click(control(u"btnkey"_s));
    QVERIFY(m_window->submitted());
    QVERIFY(!m_window->clockTimer()->isActive());
    QVERIFY(m_window->resultPanel()->isVisible());
    QCOMPARE(m_window->resultPanel()->width(), 200);
    QCOMPARE(control<QLabel>(u"lbl_pingjia"_s)->text(), u"0分"_s); // 20 + 2 x 20 + 2 x 20
    QCOMPARE(m_dialogs.last().title, u"试卷判断说明"_s);
    QVERIFY(!m_window->marks().isEmpty());
    // The focus moves to the answer key after submission, possibly on a later event, hence the
    // waiting compare.
    QTRY_COMPARE(QApplication::focusWidget(), control(u"txtkey"_s));
    Click(control(u"btnkey"_s));
    QCOMPARE(m_dialogs.last().text, u"交卷后，不能重复再交卷啦！"_s);
}

void TestPaperWindow::backgroundButtonRecolours() {
    open();
    const QColor chosen(250, 240, 200);
    // Each press of the background button takes the next queued colour from the recorder.
    m_dialogs.colors.enqueue(std::nullopt); // cancelled: nothing changes
    Click(control(u"btnbg"_s));
    QCOMPARE(m_dialogs.last().kind, RecordingDialogs::Kind::Color);
    // With nothing chosen, the sheet keeps its starting colour of 238, 249, 253.
    QCOMPARE(m_window->sheet()->palette().color(QPalette::Window), QColor(238, 249, 253));
    m_dialogs.colors.enqueue(chosen);
    Click(control(u"btnbg"_s));
    QCOMPARE(m_window->sheet()->palette().color(QPalette::Window), chosen);
    // The choice is also kept in the context's paper style, not only in the sheet's palette.
    QCOMPARE(m_context->paperStyle.background, chosen);
    // Blank boxes take the sheet's colour, so they still read as part of the line.
    for (BlankBox *blank : m_window->sheet()->findChildren<BlankBox *>())
        QCOMPARE(blank->palette().color(QPalette::Base), chosen);
}

// The pad is a shell script at Data/hand/HandWrite that sleeps for 30 seconds. It is still running
// when the second press comes, so its end can only come from that press. This needs a POSIX shell
// and the owner execute bit set below.
void TestPaperWindow::handwritingButtonStartsAndStopsThePad() {
    QVERIFY(QDir().mkpath(m_dir->path() + u"/Data/hand"_s));
    const QString pad = m_dir->path() + u"/Data/hand/HandWrite"_s;
    QFile script(pad);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nexec sleep 30\n");
    script.close();
    QVERIFY(script.setPermissions(script.permissions() | QFile::ExeOwner));
    open();
    auto *button = control<QToolButton>(u"ToolButton1"_s);
    QCOMPARE(button->toolTip(), u"打开或关闭手写板"_s);
    Click(button);
    // The window keeps the pad process as its own child, so findChild finds it.
    auto *process = m_window->findChild<QProcess *>();
    QVERIFY(process);
    QVERIFY(process->waitForStarted(5000));
    QCOMPARE(process->state(), QProcess::Running);
    Click(button); // the second press closes the pad
    QVERIFY(process->waitForFinished(5000));
    QCOMPARE(process->state(), QProcess::NotRunning);
}

// The help button shows an information dialog; only its title and the start of its text are
// checked.
void TestPaperWindow::helpButton() {
    open();
    Click(control(u"ToolButton2"_s));
    QCOMPARE(m_dialogs.last().kind, RecordingDialogs::Kind::Information);
    QCOMPARE(m_dialogs.last().title, u"解析与评卷说明"_s);
    QVERIFY(m_dialogs.last().text.startsWith(u"１、题目最左侧，如果有红色心形图标"_s));
}

// The closed signal must come exactly once, and the window must be hidden with its clock stopped.
void TestPaperWindow::exitButtonCloses() {
    open();
    QSignalSpy closed(m_window, &PaperWindow::closed);
    Click(control(u"btnexit"_s));
    QCOMPARE(closed.size(), 1);
    QVERIFY(!m_window->isVisible());
    QVERIFY(!m_window->clockTimer()->isActive());
}

// Each row gives a print menu item's object name, its caption, and the font size that the item
// carries as its tooltip.
void TestPaperWindow::printMenuItems_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("size");
    QTest::newRow("default") << u"N8"_s << u"采用默认字号"_s << 13;
    QTest::newRow("smaller") << u"N26"_s << u"采用较小字号"_s << 11;
    QTest::newRow("small") << u"N1"_s << u"采用小字号"_s << 9;
    QTest::newRow("larger") << u"N5"_s << u"采用稍大字号"_s << 15;
    QTest::newRow("large") << u"popshengci"_s << u"采用大字号"_s << 18;
}

// Besides the caption, the item's tooltip must be its size as text. Printing must end in a
// recorded print preview whose size matches it.
void TestPaperWindow::printMenuItems() {
    QFETCH(QString, item);
    QFETCH(QString, caption);
    QFETCH(int, size);
    open();
    auto *menu = control<QMenu>(u"popprint"_s);
    QVERIFY(menu);
    QAction *action = nullptr;
    for (QAction *candidate : menu->actions())
        if (candidate->objectName() == item)
            action = candidate;
    QVERIFY(action);
    QCOMPARE(action->text(), caption);
    QCOMPARE(action->toolTip(), QString::number(size));
    // The button opens its menu (a modal loop); the item is clicked where the menu shows it.
    bool clicked = false;
    // The press on btnprint opens the menu in a modal loop and does not return until the menu
    // closes. This zero timer is queued first so that it runs inside that loop, waits for the
    // menu, and clicks the item. If the inner wait fails, it only returns from the lambda, and the
    // outer wait on clicked then times out.
    QTimer::singleShot(0, this, [menu, action, &clicked] {
        QTRY_VERIFY(menu->isVisible());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        clicked = true;
    });
    QTest::mousePress(control(u"btnprint"_s), Qt::LeftButton);
    QTRY_VERIFY(clicked);
    QTRY_COMPARE(m_dialogs.last().kind, RecordingDialogs::Kind::PrintPreview);
    QCOMPARE(m_dialogs.last().title, u"试卷打印预览"_s);
    QCOMPARE(m_window->lastPrintSize(), size);
}

// The window's real timer is used. It starts at one second and is shortened to 20 milliseconds, so
// two ticks come well within the default five-second QTRY wait.
void TestPaperWindow::clockTicks() {
    open();
    QCOMPARE(m_window->clockTimer()->interval(), 1000);
    QVERIFY(m_window->clockTimer()->isActive());
    m_window->clockTimer()->setInterval(20); // the real timer, ticking faster
    QTRY_VERIFY(m_window->clockSeconds() >= 2);
    Click(control(u"btnkey"_s));
    // After submission the clock shows the counted seconds in PaperClockText form.
    QCOMPARE(m_window->clock()->text(), PaperClockText(m_window->clockSeconds()));
    const QString stopped = m_window->clock()->text();
    // 50 milliseconds is more than two of the shortened intervals. An unchanged text shows the
    // timer no longer counts.
    QTest::qWait(50);
    QCOMPARE(m_window->clock()->text(), stopped);
}

// The analysis button is found inside the sheet. The window has only one, from the first item.
void TestPaperWindow::analysisButtonBeforeAndAfterSubmission() {
    open();
    auto *analysis = m_window->sheet()->findChild<QToolButton *>(u"btn_jiexi"_s);
    QVERIFY(analysis);
    Click(analysis);
    QCOMPARE(m_dialogs.last().title, u"解析提示！"_s);
    QCOMPARE(m_dialogs.last().text, u"交卷后才能查看本题的解析噢！"_s);
    Click(control(u"btnkey"_s));
    // After submission the same button shows the text given under "jiexi" in WindowPaper.
    Click(analysis);
    QCOMPARE(m_dialogs.last().title, u"题目解析！"_s);
    QCOMPARE(m_dialogs.last().text, u"Tom 说他喜欢苹果。"_s);
}

// Only the first item carries a "topicsnd" entry, so exactly one listening button is expected.
void TestPaperWindow::listeningButtonsPlay() {
    open();
    QList<QToolButton *> listening;
    for (QToolButton *button : m_window->sheet()->findChildren<QToolButton *>(u"bPlay"_s))
        listening.append(button);
    QCOMPARE(listening.size(), 1);
    Click(listening.first());
    QCOMPARE(m_sound.played.size(), 1);
    // The button keeps the file it plays in its soundFile property. The played name must be that
    // property, whatever path the window built.
    QCOMPARE(m_sound.played.last(), listening.first()->property("soundFile").toString());
    // This is the button for the ".mp3" option. It plays through the same recorder, so the count
    // rises to 2.
    auto *option = m_window->sheet()->findChild<QToolButton *>(u"bplay2"_s);
    QVERIFY(option);
    QCOMPARE(option->text(), u"播放本选项听力"_s);
    Click(option);
    QCOMPARE(m_sound.played.size(), 2);
    QCOMPARE(m_sound.played.last(), option->property("soundFile").toString());
}

// The key must open with one line per item in item order, with several answers of an item joined
// by "，".
void TestPaperWindow::answerKeyCopiesBlankLines() {
    open();
    Click(control(u"btnkey"_s));
    auto *key = control<QPlainTextEdit>(u"txtkey"_s);
    QVERIFY(key->isVisible());
    QVERIFY(key->toPlainText().startsWith(u"第1题：A\n第2题：name，twelve\n第3题：√，×"_s));
    // Text is put on the clipboard first, so a copy that did nothing would fail the compare below.
    QGuiApplication::clipboard()->setText(u"before"_s);
    key->selectAll();
    QTest::keyClick(key, Qt::Key_C, Qt::ControlModifier);
    // Whatever the key shows, a full copy yields five lines of two spaces each.
    QCOMPARE(QGuiApplication::clipboard()->text(), u"  \n  \n  \n  \n  "_s);
}

// All six toolbar buttons must be 119 x 73 with 50 x 50 icons.
void TestPaperWindow::toolbarIconsAllFullSize() {
    open();
    const QStringList buttons{u"btnkey"_s,      u"btnprint"_s,    u"btnbg"_s,
                              u"ToolButton1"_s, u"ToolButton2"_s, u"btnexit"_s};
    int captionTop = -1;
    for (const QString &name : buttons) {
        auto *button = control<QToolButton>(name);
        QVERIFY(button);
        QCOMPARE(button->size(), QSize(119, 73));
        QCOMPARE(button->iconSize(), QSize(50, 50));
        // Drawn at the full size, not at the largest of a few small standard sizes.
        QVERIFY2(button->icon().actualSize(QSize(50, 50)) == QSize(50, 50), qPrintable(name));
        // The first button's y becomes the row's top. Every later button, the first included, is
        // compared with it.
        if (captionTop < 0)
            captionTop = button->y();
        QCOMPARE(button->y(), captionTop); // one row, so the captions line up
    }
}

// Three window sizes, the narrowest 800 pixels wide.
void TestPaperWindow::clockNeverCut_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("800 x 600") << QSize(800, 600);
    QTest::newRow("1024 x 600") << QSize(1024, 600);
    QTest::newRow("1366 x 768") << QSize(1366, 768);
}

// The clock shows its whole text beside the six buttons, which stay in one row apart.
void TestPaperWindow::clockNeverCut() {
    // The QTRY waits until the resize has taken effect before anything is measured.
    QFETCH(QSize, size);
    open();
    m_window->resize(size);
    QTRY_COMPARE(m_window->size(), size);
    // The timer is stopped so no tick replaces the text between setting it and measuring it. 59 *
    // 60 + 59 is 3599 seconds.
    m_window->clockTimer()->stop();
    auto *clock = control<QLabel>(u"pnltime"_s);
    clock->setText(PaperClockText(59 * 60 + 59));
    // This lets the layout settle after the text change, before the widths are read.
    QApplication::processEvents();
    const int needed = clock->fontMetrics().horizontalAdvance(clock->text());
    QVERIFY2(clock->contentsRect().width() >= needed,
             qPrintable(u"%1 < %2"_s.arg(clock->contentsRect().width()).arg(needed)));
    QVERIFY(clock->geometry().right() < m_window->width());
    // Each button must start right of the previous one's right edge, which checks order and
    // non-overlap together. Starting from -1 lets the first button pass at x 0.
    int right = -1;
    for (const char *name :
         {"btnkey", "btnprint", "btnbg", "ToolButton1", "ToolButton2", "btnexit"}) {
        auto *button = control<QToolButton>(QString::fromLatin1(name));
        QVERIFY(button->x() > right);
        right = button->geometry().right();
        // The caption is shown whole.
        QVERIFY(button->width() >=
                button->fontMetrics().horizontalAdvance(button->text().trimmed()));
    }
    // The last button's right edge must also lie left of the clock.
    QVERIFY(right < clock->x());
}

// Every target passes the wheel on to the paper except the answer key, which keeps it.
void TestPaperWindow::wheelScrollsTheSheet_data() {
    QTest::addColumn<QString>("over");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("sheet") << u"sbox_sheet"_s << true;
    QTest::newRow("toolbar") << u"TOBzhuanti"_s << true;
    QTest::newRow("submit button") << u"btnkey"_s << true;
    QTest::newRow("blank box") << u"txt_blank2_1"_s << true;
    QTest::newRow("answer panel option") << u"rb_A"_s << true;
    QTest::newRow("answer key") << u"txtkey"_s << false;
}

void TestPaperWindow::wheelScrollsTheSheet() {
    QFETCH(QString, over);
    QFETCH(bool, scrolls);
    open();
    // Submitting first makes the answer key visible, so its row has a widget to wheel over; the
    // other rows are run in the same state.
    Click(control(u"btnkey"_s)); // the answer key shows
    QWidget *target = control(over);
    QVERIFY(target);
    QScrollBar *bar = m_window->paperArea()->verticalScrollBar();
    QVERIFY(bar->maximum() > 100);
    // Starting at 50 leaves room to scroll both ways. In this window one notch moves 10 pixels, so
    // one notch down gives 60. Then one down and one up cancel and leave 60.
    bar->setValue(50);
    Wheel(target, true);
    QCOMPARE(bar->value(), scrolls ? 60 : 50);
    Wheel(target, true);
    Wheel(target, false);
    QCOMPARE(bar->value(), scrolls ? 60 : 50);
}

// cmb_pd3_1 is the first true-false box of the third item in WindowPaper.
void TestPaperWindow::wheelNeverChangesADropDown() {
    open();
    auto *choice = m_window->sheet()->findChild<TrueFalseBox *>(u"cmb_pd3_1"_s);
    QVERIFY(choice);
    QScrollBar *bar = m_window->paperArea()->verticalScrollBar();
    // The learner picks √ with the keys of the drop-down itself.
    QTest::keyClick(choice, Qt::Key_Down);
    QCOMPARE(choice->currentText(), u"×"_s);
    QTest::keyClick(choice, Qt::Key_Down);
    QTRY_COMPARE(choice->currentText(), u"√"_s);
    QCOMPARE(choice->verdict(), Verdict::Right);
    // Three notches down over the box scroll the paper by 30 and leave the choice and its verdict
    // as they were.
    const int before = bar->value();
    for (int notch = 0; notch < 3; ++notch)
        Wheel(choice, true);
    QCOMPARE(choice->currentText(), u"√"_s);
    QCOMPARE(choice->verdict(), Verdict::Right);
    QCOMPARE(bar->value(), before + 30);
    // Even with the focus, a notch up over the box scrolls the paper back by 10 instead of
    // changing the choice.
    choice->setFocus();
    Wheel(choice, false);
    QCOMPARE(choice->currentText(), u"√"_s);
    QCOMPARE(bar->value(), before + 20);
}

void TestPaperWindow::tabStaysInThePaper() {
    // The main window behind the paper has controls of its own.
    m_host = std::make_unique<QWidget>();
    m_host->resize(1024, 600);
    auto *behind = new QLineEdit(m_host.get());
    behind->setObjectName(u"behind"_s);
    open(m_host.get());
    // The window is placed over the whole host and raised. The host, as the top-level window, is
    // made active for key events.
    m_window->setGeometry(0, 0, 1024, 600);
    m_window->raise();
    QApplication::setActiveWindow(m_host.get());
    auto *first = m_window->sheet()->findChild<QRadioButton *>(u"rb_A"_s);
    QVERIFY(first);
    first->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), first);
    // Forward through the paper: the answer controls come in reading order, and the focus
    // never leaves the paper window.
    QStringList reached;
    // Forty presses is more than the answer controls of this paper, so the focus goes round at
    // least once. Each step must land inside the paper window.
    for (int press = 0; press < 40; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        QVERIFY2(m_window->isAncestorOf(focus), qPrintable(focus->objectName()));
        reached.append(focus->objectName());
    }
    // A name never reached gives -1. Each "<" check then fails when its later name is missing, and
    // the first check catches a missing first blank.
    auto at = [&reached](const QString &name) {
        return reached.indexOf(name);
    };
    QVERIFY(at(u"txt_blank2_1"_s) >= 0);
    QVERIFY(at(u"txt_blank2_1"_s) < at(u"txt_blank2_2"_s));
    QVERIFY(at(u"txt_blank2_2"_s) < at(u"cmb_pd3_1"_s));
    QVERIFY(at(u"cmb_pd3_1"_s) < at(u"cmb_pd3_2"_s));
    QVERIFY(!reached.contains(u"behind"_s));
    // And backwards.
    for (int press = 0; press < 40; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QVERIFY(m_window->isAncestorOf(QApplication::focusWidget()));
    }
}

// One item past the limit is written over window.xml. Each item has only a "bt" entry.
void TestPaperWindow::paperPastTheLimitRefused() {
    QList<PaperItem> items;
    for (int i = 0; i <= MaxPaperItems; ++i)
        items.append(PaperItemOf(13, {{"bt", u"Part %1"_s.arg(i)}}));
    const QString path = m_dir->path() + u"/Data/RJ/ceshi/book13/window.xml"_s;
    QVERIFY(WritePaper(path, items));
    open();
    // No builder means the paper was not built. The error must name the file in native separators.
    QVERIFY(!m_window->builder());
    QCOMPARE(m_dialogs.last().kind, RecordingDialogs::Kind::Error);
    QCOMPARE(m_dialogs.last().title, PaperTooLargeTitle());
    QVERIFY2(m_dialogs.last().text.contains(QDir::toNativeSeparators(path)),
             qPrintable(m_dialogs.last().text));
    // The loop writes MaxPaperItems + 1 items, so this count text holds while MaxPaperItems is
    // 5000.
    QVERIFY(m_dialogs.last().text.contains(u"5001"_s));
    // The window hides itself, possibly after the dialog returns, hence the wait.
    QTRY_VERIFY(!m_window->isVisible());
    // The content author hears of it too.
    const QList<PaperProblem> problems = LintPaper(
        ReadPaper(path), ContentLayout(ContentPaths(m_dir->path()), u"RJ"_s), u"book13"_s);
    // Linting the same file gives two problems: the item count, and points that add to 0, since no
    // item carries more than its "bt".
    QCOMPARE(problems.size(), 2);
    QVERIFY(problems.first().text.contains(u"5001 items"_s));
    QCOMPARE(problems.last().text, u"the point values add up to 0, not 100"_s);
}

void TestPaperWindow::tabLeavesTheWrittenAnswer() {
    // Opened on KeyboardPaper, whose first item gives the written answer box txt_zuowen1.
    open(nullptr, u"keys"_s);
    auto *written = m_window->sheet()->findChild<WrittenBox *>(u"txt_zuowen1"_s);
    QVERIFY(written);
    written->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), written);
    QTest::keyClicks(written, u"Miss Gao"_s);
    // Tab must neither type a tab into the box nor stay in it. The focus moves on to the first
    // blank of the second item.
    Press(Qt::Key_Tab);
    QCOMPARE(written->toPlainText(), u"Miss Gao"_s); // no tab typed
    QCOMPARE(QApplication::focusWidget()->objectName(), u"txt_blank2_1"_s);
    Press(Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), written);
    // Ctrl+Tab types the tab where one is wanted.
    Press(Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(written->toPlainText(), u"Miss Gao\t"_s);
    QCOMPARE(QApplication::focusWidget(), written);
}

// A learner without a mouse answers every item right and submits, Tab and Space and the arrow
// keys only.
void TestPaperWindow::everyAnswerByKeys() {
    // With no mouse use at all, the focus must already be in the written answer when the paper
    // opens.
    open(nullptr, u"keys"_s);
    // The paper opens with the keys at its first answer.
    auto *written = m_window->sheet()->findChild<WrittenBox *>(u"txt_zuowen1"_s);
    QTRY_COMPARE(QApplication::focusWidget(), written);
    QTest::keyClicks(written, u"Her name is Miss Gao."_s);
    // Tab leads to the first blank, where the answer is typed into whatever now holds the focus.
    Press(Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), u"name"_s);
    // Matching: (1) with (4), then (2) with (3), each entry reached by Tab.
    auto tabTo = [](const QString &name) {
        for (int press = 0; press < 40; ++press) {
            if (QApplication::focusWidget()->objectName() == name)
                return true;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        return false;
    };
    // Tab goes round the window, so an entry behind is reached again.
    for (const QString &entry : {u"lbl_pd1"_s, u"lbl_pd4"_s, u"lbl_pd2"_s, u"lbl_pd3"_s}) {
        QVERIFY2(tabTo(entry), qPrintable(entry));
        Press(Qt::Key_Space);
    }
    auto *matching = m_window->sheet()->findChild<MatchingArea *>(u"pnl3"_s);
    QVERIFY(matching);
    QCOMPARE(matching->judge().pairLog(), u"1423"_s);
    QCOMPARE(matching->verdict(), Verdict::Right);
    // Word striking: the wrong word "are" is struck with Enter.
    QVERIFY(tabTo(u"lbl_nr3_4"_s));
    Press(Qt::Key_Return);
    auto *struck = m_window->sheet()->findChild<StrikeWord *>(u"lbl_nr3_4"_s);
    QVERIFY(struck->font().strikeOut());
    QCOMPARE(struck->verdict(), Verdict::Right);
    // The drop-down: Down twice gives √, and Tab goes on from there.
    QVERIFY(tabTo(u"cmb_pd5_1"_s));
    // Two presses of Down give √ here, as in the wheel test. The focus stays on the box, so the
    // next Tab goes on from it.
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    auto *choice = m_window->sheet()->findChild<TrueFalseBox *>(u"cmb_pd5_1"_s);
    QTRY_COMPARE(choice->currentText(), u"√"_s);
    QCOMPARE(QApplication::focusWidget(), choice);
    // On to 交卷 in the toolbar, pressed with Space.
    QVERIFY(tabTo(u"btnkey"_s));
    Press(Qt::Key_Space);
    QTRY_VERIFY(m_window->submitted());
    QCOMPARE(control<QLabel>(u"lbl_pingjia"_s)->text(), u"100分"_s);
}

// One matching entry and one word to strike, both from KeyboardPaper.
void TestPaperWindow::focusedEntryIsMarked_data() {
    QTest::addColumn<QString>("entry");
    QTest::newRow("matching entry") << u"lbl_pd2"_s;
    QTest::newRow("word to strike") << u"lbl_nr2_4"_s;
}

// A picked entry with the keyboard focus looks different from the same entry without it.
void TestPaperWindow::focusedEntryIsMarked() {
    QFETCH(QString, entry);
    open(nullptr, u"keys"_s);
    // Both entries are labels that must take focus by Tab and by click.
    auto *label = m_window->sheet()->findChild<QLabel *>(entry);
    QVERIFY(label);
    QCOMPARE(label->focusPolicy(), Qt::StrongFocus);
    // The label is grabbed before and after it gains the focus; the two images must differ.
    const QImage without = label->grab().toImage();
    label->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(label->hasFocus());
    const QImage with = label->grab().toImage();
    QVERIFY(with != without);
    // The letters stay: the mark is drawn under them, so a dark pixel stays dark.
    int dark = 0;
    for (int y = 0; y < without.height(); ++y)
        for (int x = 0; x < without.width(); ++x)
            if (qGray(without.pixel(x, y)) < 80) {
                ++dark;
                QVERIFY(qGray(with.pixel(x, y)) < 120);
            }
    QVERIFY(dark > 0);
}

void TestPaperWindow::submitAsksAboutUnansweredItems() {
    // Only the first blank is answered. That leaves four of the five items, so the question counts
    // 4.
    open(nullptr, u"keys"_s);
    QTest::keyClicks(control(u"txt_blank2_1"_s), u"name"_s);
    // Counts every question dialog shown so far. It is used to prove that the final submission
    // asks nothing new.
    auto questions = [this] {
        int count = 0;
        for (const RecordingDialogs::Shown &shown : m_dialogs.shown)
            count += shown.kind == RecordingDialogs::Kind::Question;
        return count;
    };
    // No: the paper stays open for answering, the clock runs on.
    m_dialogs.questionAnswers.enqueue(false);
    Click(control(u"btnkey"_s));
    QCOMPARE(m_dialogs.last().kind, RecordingDialogs::Kind::Question);
    QCOMPARE(m_dialogs.last().text, u"还有4题没有作答，确定交卷吗？"_s);
    QVERIFY(!m_window->submitted());
    QVERIFY(m_window->clockTimer()->isActive());
    // Every item answered (a half-connected matching item is still open): no question.
    QTest::keyClicks(control(u"txt_zuowen1"_s), u"Miss Gao"_s);
    for (int number : {1, 4})
        Click(control(u"lbl_pd%1"_s.arg(number)));
    Click(control(u"lbl_nr2_4"_s));
    auto *choice = m_window->sheet()->findChild<TrueFalseBox *>(u"cmb_pd5_1"_s);
    QTest::keyClick(choice, Qt::Key_Down);
    // Any chosen index counts as answered, right or wrong.
    QTRY_VERIFY(choice->currentIndex() >= 0);
    m_dialogs.questionAnswers.enqueue(false);
    Click(control(u"btnkey"_s));
    QCOMPARE(m_dialogs.last().text, u"还有1题没有作答，确定交卷吗？"_s);
    QVERIFY(!m_window->submitted());
    // The last pair completes the matching, so submission goes through at once without a question.
    for (int number : {2, 3})
        Click(control(u"lbl_pd%1"_s.arg(number)));
    const int asked = questions();
    Click(control(u"btnkey"_s));
    QVERIFY(m_window->submitted());
    QCOMPARE(questions(), asked);
}

// Uses WindowPaper, where the first and third items have the wrong answers to find.
void TestPaperWindow::nextWrongItemGoesRound() {
    open();
    auto *next = control<QPushButton>(u"btn_nextwrong"_s);
    QVERIFY(next);
    QVERIFY(!next->isVisible()); // the result panel shows after 交卷
    // Item 2 answered right; items 1 and 3 are wrong.
    QTest::keyClicks(control(u"txt_blank2_1"_s), u"name"_s);
    QTest::keyClicks(control(u"txt_blank2_2"_s), u"twelve"_s);
    // No answer is queued here. The submitted check below holds only because the recorder answers
    // yes when its queue is empty.
    Click(control(u"btnkey"_s)); // Yes to the question about the unanswered items
    QVERIFY(m_window->submitted());
    QVERIFY(next->isVisible());
    QCOMPARE(next->text(), u"下一道错题"_s);
    QScrollArea *area = m_window->paperArea();
    // The paper is scrolled to its end first. Each jump must then bring its item back into view,
    // not find it already shown.
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    // The first wrong item, the third item's first box, then round to the first again once the
    // last has been passed.
    const QStringList expected{u"rb_A"_s, u"cmb_pd3_1"_s, u"rb_A"_s};
    for (const QString &name : expected) {
        Click(next);
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        QCOMPARE(focus->objectName(), name);
        // Shown in the paper area.
        const QRect shown(focus->mapTo(area->viewport(), QPoint(0, 0)), focus->size());
        QVERIFY2(area->viewport()->rect().contains(shown), qPrintable(name));
    }
}

// The same modal-loop handling as in printMenuItems. The zero timer clicks the item inside the
// menu's own loop opened by the press.
void TestPaperWindow::clickPrintItem(const QString &name) {
    auto *menu = control<QMenu>(u"popprint"_s);
    QVERIFY(menu);
    QAction *action = nullptr;
    for (QAction *candidate : menu->actions())
        if (candidate->objectName() == name)
            action = candidate;
    QVERIFY2(action, qPrintable(name));
    bool clicked = false;
    QTimer::singleShot(0, this, [menu, action, &clicked] {
        QTRY_VERIFY(menu->isVisible());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        clicked = true;
    });
    QTest::mousePress(control(u"btnprint"_s), Qt::LeftButton);
    QTRY_VERIFY(clicked);
}

// "紧凑打印" gives the paper on about half the pages, "打印答案" its answer key alone.
void TestPaperWindow::teacherPrints() {
    // Forty fill-in items make a paper of several pages, enough for the compact print to show its
    // saving.
    QList<PaperItem> items;
    for (int i = 1; i <= 40; ++i)
        items.append(PaperItemOf(1, {{"bt", u"%1. Fill in."_s.arg(i)},
                                     {"item1", u"Question %1 is (  ) here."_s.arg(i)},
                                     {"item2", u"answer%1"_s.arg(i)},
                                     {"item13", u"2"_s}}));
    QVERIFY(WritePaper(m_dir->path() + u"/Data/RJ/ceshi/book13/window.xml"_s, items));
    open();
    // Counts pages by PDF tokens. "/Type /Page" also matches each "/Type /Pages", so those are
    // taken off. For example, 5 matches with 1 Pages node give 4 pages. A file that cannot be read
    // gives -1. The count relies on these tokens appearing uncompressed in the file.
    auto pages = [](const QString &pdf) {
        QFile file(pdf);
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray bytes = file.readAll();
        return int(bytes.count("/Type /Page") - bytes.count("/Type /Pages"));
    };
    QTemporaryDir out;
    // The recorded preview writes its pages to this path, which the counts below read.
    m_dialogs.printPreviewPdf = out.filePath(u"default.pdf"_s);
    clickPrintItem(u"N8"_s);
    QTRY_COMPARE(m_dialogs.last().kind, RecordingDialogs::Kind::PrintPreview);
    const int full = pages(m_dialogs.printPreviewPdf);
    QVERIFY(full >= 4);

    m_dialogs.printPreviewPdf = out.filePath(u"compact.pdf"_s);
    // Each print adds one dialog. Waiting on the count is needed because the last dialog is
    // already a print preview, so waiting on its kind would not wait.
    const qsizetype shown = m_dialogs.shown.size();
    clickPrintItem(u"popcompact"_s);
    QTRY_COMPARE(m_dialogs.shown.size(), shown + 1);
    QCOMPARE(m_dialogs.last().kind, RecordingDialogs::Kind::PrintPreview);
    const int compact = pages(m_dialogs.printPreviewPdf);
    // The compact print must use at most 60 percent of the default pages. For example, with 5
    // pages in full, compact may use at most 3.
    QVERIFY2(compact > 0 && compact * 10 <= full * 6,
             qPrintable(u"%1 of %2"_s.arg(compact).arg(full)));

    m_dialogs.printPreviewPdf = out.filePath(u"key.pdf"_s);
    clickPrintItem(u"popkey"_s);
    QTRY_COMPARE(m_dialogs.shown.size(), shown + 2);
    QCOMPARE(m_dialogs.last().kind, RecordingDialogs::Kind::PrintPreview);
    QVERIFY(pages(m_dialogs.printPreviewPdf) >= 1);
    // The key's text is checked only with pdftotext installed. The page checks above have run
    // either way.
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QProcess text;
    text.start(u"pdftotext"_s, {m_dialogs.printPreviewPdf, u"-"_s});
    QVERIFY(text.waitForFinished(30000));
    const QString key = QString::fromUtf8(text.readAllStandardOutput());
    // The key carries the shown title with "（答案）" and lines for the first and last items, but no
    // question text.
    QVERIFY2(key.contains(u"七年级上册window（答案）"_s), qPrintable(key));
    QVERIFY(key.contains(u"第1题：answer1"_s));
    QVERIFY(key.contains(u"第40题：answer40"_s));
    QVERIFY(!key.contains(u"Question 1 is"_s)); // the key alone
}

// The main creates the application object, runs each slot, and returns the result. The moc file is
// included because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestPaperWindow)
#include "tst_paperwindow.moc"
