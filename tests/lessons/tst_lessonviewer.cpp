// The click-to-read viewer on a small lesson book: opening, the page grid and page turning,
// contents links, zoom, bubbles, the interpretation panel, spans played from the right lesson's
// recording, volume choice and closing.
#include "LessonBookFixture.h"
#include "RecordingSound.h"
#include "SampleContent.h"
#include "SoundTestSupport.h"
#include "common/Random.h"
#include "common/RecordingDialogs.h"
#include "context/OffscreenShift.h"
#include "context/ProgramContext.h"
#include "lessons/LessonBook.h"
#include "lessons/LessonClickWindow.h"
#include "lessons/LessonViewerLayout.h"
#include "sound/LessonChannel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <memory>

using namespace LessonFixture;
using namespace Qt::StringLiterals;

// Qt Test fixture whose slots each run between init and cleanup, so every test starts from freshly
// written content and a new ProgramContext. The private helpers drive the viewer the way a learner
// does, finding widgets, actions and menus by object name.
class TestLessonViewer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before every test slot: it writes the sample content into a new temporary folder and
    // builds the context from the settings read there.
    void init();
    // Runs after every test slot and tears down in reverse order of construction: the viewer
    // first, then the main window it hides and shows, then the context both were built from.
    void cleanup();

    void showOpensTheContents();
    void pageTurning_data();
    void pageTurning();
    void openingCells_data();
    void openingCells();
    void emptyCellCannotBeSelected();
    void contentsLinkOpensTheLessonAsACell();
    void zoom_data();
    void zoom();
    void fontSizeLimits();
    void hover_data();
    void hover();
    void translationOffLeavesTheDottedFrame();
    void noteOpensTheInterpretationPanel();
    void sentenceClickPlaysItsSpan_data();
    void sentenceClickPlaysItsSpan();
    void fullScreenAndControlArea();
    void f11SwitchesFullScreen();
    void dragScrollsTheZoomedPage();
    void volumeChoice();
    void volumeMenuOnlyWithAllVolumes_data();
    void volumeMenuOnlyWithAllVolumes();
    void smallScreenButtons();
    void missingPictureKeepsThePage();
    void missingRegionFileShowsThePicture();
    void closeGivesTheMainWindowBack();
    void returnButtonCloses();
    void speedItems();
    void clickOnTheMarkedCellOpensItsPage();
    void escapeClosesTheNoteThenFullScreen();
    void keysTurnPages_data();
    void keysTurnPages();
    void noteScrollBarFollowsTheLaidOutText();
    void refusedLessonNameIsReported();
    void emptyRecordingReadsAsNoSamples();

private:
    // Returns nullptr when the viewer window is never exposed, so callers wrap it in QVERIFY.
    LessonClickWindow *open();
    void click(const QString &button);
    void trigger(const QString &item);
    void openPage(const QString &page);
    // Gives 0 when no region matches, which callers rule out with QVERIFY(number > 0) before using
    // the number.
    int regionNumber(const QString &recordStart) const;

    // Owns the temporary content folder; replacing it in init deletes the previous test's folder
    // and every file written there.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Records dialogs instead of showing them. Tests read `shown` for the count and `last()` for
    // the title, text and kind of the latest one.
    RecordingDialogs m_dialogs;
    RecordingSound m_sound;
    Random m_random{3};
    std::unique_ptr<ProgramContext> m_context;
    std::unique_ptr<QWidget> m_main;
    // A QPointer becomes null once the viewer is destroyed, which lets the close tests see the
    // deletion and makes the delete in cleanup a no-op then.
    QPointer<LessonClickWindow> m_viewer;
};

void TestLessonViewer::init() {
    // Every test writes into its own folder, so files removed or rewritten by one test never reach
    // the next.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(WriteSampleContent(m_dir->path()));
    // The content must exist before LoadSettings reads it through ContentPaths below.
    QVERIFY(WriteLessonBook(m_dir->path()));
    // One fixture object serves all slots, so the recorded dialogs are cleared here; otherwise the
    // dialog counts would include earlier tests.
    m_dialogs = RecordingDialogs();
    SettingsLoad load = LoadSettings(ContentPaths(m_dir->path()));
    QVERIFY(load.ok);
    m_context = std::make_unique<ProgramContext>(m_dir->path(), load.settings, m_dialogs, m_random,
                                                 m_sound);
}

void TestLessonViewer::cleanup() {
    // Deleting through the QPointer is a no-op when a test already closed and destroyed the
    // viewer.
    delete m_viewer;
    m_main.reset();
    m_context.reset();
}

LessonClickWindow *TestLessonViewer::open() {
    // A plain widget placed at a known position stands in for the main window. It is shown first
    // so that tests can check the viewer hides it and shows it again on close.
    m_main = std::make_unique<QWidget>();
    m_main->setGeometry(120, 80, 400, 300);
    m_main->show();
    // The context's main window must be set before the viewer is constructed from that context.
    m_context->mainWindow = m_main.get();
    m_viewer = new LessonClickWindow(*m_context);
    m_viewer->show();
    // Waiting for exposure makes sure that geometry, fitted scale and region placement have been
    // computed before a test reads them.
    if (!QTest::qWaitForWindowExposed(m_viewer))
        return nullptr;
    return m_viewer;
}

void TestLessonViewer::click(const QString &button) {
    // Buttons are found by object name. When one is missing, QVERIFY2 returns from this helper
    // with the name as the message, and the failure is recorded for the test.
    auto *target = m_viewer->findChild<QPushButton *>(button);
    QVERIFY2(target, qPrintable(button));
    QTest::mouseClick(target, Qt::LeftButton);
}

// A menu item as the learner chooses it: "缩放与变速" opens the menu, the item is clicked; the
// fixed scales are reached through their submenu.
void TestLessonViewer::trigger(const QString &item) {
    // The action is looked up before any menu opens, so an unknown name fails before anything is
    // clicked.
    auto *action = m_viewer->findChild<QAction *>(item);
    QVERIFY2(action, qPrintable(item));
    QTest::mouseClick(m_viewer->findChild<QPushButton *>(QStringLiteral("btnzoom")),
                      Qt::LeftButton);
    QMenu *menu = m_viewer->zoomMenu();
    QTRY_VERIFY(menu->isVisible());
    // An item that is not in the top menu must be in the fixed-scale submenu "N4". That submenu is
    // opened by clicking its own entry, and the item is then clicked there.
    if (!menu->actions().contains(action)) {
        auto *fixed = m_viewer->findChild<QMenu *>(QStringLiteral("N4"));
        QVERIFY(fixed && fixed->actions().contains(action));
        QTest::mouseClick(menu, Qt::LeftButton, {},
                          menu->actionGeometry(fixed->menuAction()).center());
        QTRY_VERIFY(fixed->isVisible());
        menu = fixed;
    }
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    // Waiting until the top menu has closed means the next trigger call starts again from a closed
    // menu.
    QTRY_VERIFY(!m_viewer->zoomMenu()->isVisible());
}

void TestLessonViewer::openPage(const QString &page) {
    LessonBook &book = m_viewer->book();
    // Scans the grid row by row across GridColumns columns and selects the first cell whose text
    // is the page. If no cell matches, the test fails with the page name.
    for (int row = 0; row < book.rowCount(); ++row)
        for (int column = 0; column < GridColumns; ++column)
            if (book.cellText(row, column) == page) {
                QVERIFY(book.selectCell(row, column));
                return;
            }
    QFAIL(qPrintable(page));
}

int TestLessonViewer::regionNumber(const QString &recordStart) const {
    // Regions are scanned in order and the first record with the given prefix wins, so prefixes
    // passed here are made long enough to be unique on their page.
    for (const LessonRegion &region : m_viewer->book().regions())
        if (region.record.startsWith(recordStart))
            return region.number;
    return 0;
}

void TestLessonViewer::showOpensTheContents() {
    QVERIFY(open());
    QCOMPARE(m_viewer->windowTitle(),
             QGuiApplication::applicationDisplayName() + QStringLiteral("——————图文点读"));
    // Opening the viewer hides the main window.
    QVERIFY(m_main->isHidden());
    QCOMPARE(m_viewer->findChild<QLabel *>(QStringLiteral("lbl_book"))->text(),
             QStringLiteral("《七年级上册》▼"));
    // The viewer opens full screen: fullScreenAndControlArea shows this same button text while
    // full screen is on.
    QCOMPARE(m_viewer->findChild<QPushButton *>(QStringLiteral("btnfull"))->text(),
             QStringLiteral("退出全屏"));
    QCOMPARE(m_viewer->findChild<QLabel *>(QStringLiteral("pnlcontrol"))->text(),
             QStringLiteral(">"));
    const LessonBook &book = m_viewer->book();
    QCOMPARE(book.bookFolder(), QStringLiteral("book13"));
    QCOMPARE(book.currentPage(), QStringLiteral("目录"));
    QCOMPARE(book.currentLesson(), QStringLiteral("目录"));
    QVERIFY(book.previousLesson().isEmpty());

    // Page count 14: (14 + 10) div 8 = 3 rows, filled row by row, the rest empty.
    auto *grid = m_viewer->findChild<QTableWidget *>(QStringLiteral("GridChar"));
    QCOMPARE(grid->rowCount(), 3);
    QCOMPARE(grid->columnCount(), 4);
    // With 14 pages laid out four to a row, row 0 holds 目录, S1, 1-2 and 3-4, and row 1 holds 5-6
    // and 7-8. The cells after 7-8 are empty, for example (1,2) and (2,3).
    QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("目录"));
    QCOMPARE(grid->item(0, 3)->text(), QStringLiteral("3-4"));
    QCOMPARE(grid->item(1, 1)->text(), QStringLiteral("7-8"));
    QVERIFY(grid->item(1, 2)->text().isEmpty());
    QVERIFY(grid->item(2, 3)->text().isEmpty());

    // The contents' three links, placed by the fitted scale over the centred picture.
    const QSize area = m_viewer->findChild<QScrollArea *>(QStringLiteral("sbox"))->size();
    // The expected scale is computed independently from the scroll area size and the 1506 x 1050
    // picture, so the viewer's fit has to agree with FitScalePercent.
    const int scale = FitScalePercent(area, QSize(1506, 1050));
    QCOMPARE(m_viewer->scalePercent(), scale);
    const QRect picture = m_viewer->pictureRect();
    QCOMPARE(picture.size(), PictureSize(QSize(1506, 1050), scale));
    QCOMPARE(picture.left(), PictureLeft(area.width(), picture.width()));
    QCOMPARE(book.regions().size(), 3);
    // The label for contents link 2 sits where its record rectangle (100, 200, 300, 40) lands
    // after scaling and offsetting by the picture's top-left corner.
    QCOMPARE(m_viewer->regionLabel(2)->geometry(),
             PlaceRegion(QRect(100, 200, 300, 40), scale, picture.topLeft()));
    // The contents page has three regions, so label 3 is shown and label 4 stays hidden.
    QVERIFY(m_viewer->regionLabel(3)->isVisible());
    QVERIFY(!m_viewer->regionLabel(4)->isVisible());
    // Asking for label 320 returns a label named lbl320, so labels exist and are named by number
    // up to at least 320.
    QCOMPARE(m_viewer->regionLabel(320)->objectName(), QStringLiteral("lbl320"));
    QVERIFY(m_dialogs.shown.isEmpty());
}

// Columns are the page to start from, the button clicked, and the expected page and grid cell
// afterwards, plus whether the "浏览说明！" dialog appears.
void TestLessonViewer::pageTurning_data() {
    QTest::addColumn<QString>("startPage");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("message");
    QTest::newRow("back from the contents: message")
        << u"目录"_s << u"btnpre"_s << u"目录"_s << 0 << 0 << true;
    QTest::newRow("back within a row") << u"1-2"_s << u"btnpre"_s << u"S1"_s << 0 << 1 << false;
    // Going back from column 0 wraps to column 3 of the row above. Going on from column 3 wraps to
    // column 0 of the row below.
    QTest::newRow("back from column 0 of row 2")
        << u"5-6"_s << u"btnpre"_s << u"3-4"_s << 0 << 3 << false;
    QTest::newRow("on within a row") << u"S1"_s << u"btnnext"_s << u"1-2"_s << 0 << 2 << false;
    QTest::newRow("on from column 3") << u"3-4"_s << u"btnnext"_s << u"5-6"_s << 1 << 0 << false;
    // On the last page, going on leaves the page and the cell unchanged and shows no dialog. Only
    // going back from the contents shows a message.
    QTest::newRow("on from the last page: nothing")
        << u"7-8"_s << u"btnnext"_s << u"7-8"_s << 1 << 1 << false;
    QTest::newRow("contents") << u"5-6"_s << u"btnmulu"_s << u"目录"_s << 0 << 0 << false;
}

void TestLessonViewer::pageTurning() {
    QFETCH(QString, startPage);
    QFETCH(QString, button);
    QFETCH(QString, page);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, message);
    QVERIFY(open());
    // The viewer opens on the contents, so only the other start pages need openPage.
    if (startPage != u"目录")
        openPage(startPage);
    click(button);
    const LessonBook &book = m_viewer->book();
    QCOMPARE(book.currentPage(), page);
    // The book's cell and the grid widget's current cell are checked separately, so the two have
    // to stay in step.
    QCOMPARE(book.gridRow(), row);
    QCOMPARE(book.gridColumn(), column);
    auto *grid = m_viewer->findChild<QTableWidget *>(QStringLiteral("GridChar"));
    QCOMPARE(grid->currentRow(), row);
    QCOMPARE(grid->currentColumn(), column);
    QCOMPARE(m_dialogs.shown.size(), message ? 1 : 0);
    if (message) {
        QCOMPARE(m_dialogs.last().title, QStringLiteral("浏览说明！"));
        QCOMPARE(m_dialogs.last().text, QStringLiteral("已经是目录了！\r\r\r目录前面没有内容了！"));
    }
}

void TestLessonViewer::openingCells_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("lesson");
    QTest::addColumn<QString>("previous");
    // Expected regions are given as record prefixes, in the order the book lists them.
    QTest::addColumn<QStringList>("regions"); // the start of each region's record, in order
    QTest::newRow("first page of a lesson, nothing of the one before")
        << u"S1"_s << u"Starter"_s << u""_s << QStringList{u"｛S1,"_s};
    // Unit1 begins on 1-2 and Starter has no region there, so the previous lesson is forgotten.
    QTest::newRow("page 1-2 takes no record of page 12")
        << u"1-2"_s << u"Unit1"_s << u""_s
        << QStringList{u"｛1-2,100,100"_s, u"｛1-2,100,200"_s, u"｛1-2,100,300"_s,
                       u"｛1-2,700,30"_s, u"｛1-2,100,400"_s};
    // On the shared page 3-4 the current lesson is Unit2 and the previous lesson is Unit1, and
    // five regions are listed.
    QTest::newRow("shared page: the previous lesson's records first")
        << u"3-4"_s << u"Unit2"_s << u"Unit1"_s
        << QStringList{u"｛3-4,100,500"_s, u"｛3-4,900,500"_s, u"｛3-4,100,700"_s,
                       u"｛3-4,900,100"_s, u"｛3-4,900,300"_s};
    // On 7-8 the current lesson is still Unit2, with no previous lesson and no regions.
    QTest::newRow("after the last lesson's first page")
        << u"7-8"_s << u"Unit2"_s << u""_s << QStringList{};
}

void TestLessonViewer::openingCells() {
    QFETCH(QString, page);
    QFETCH(QString, lesson);
    QFETCH(QString, previous);
    QFETCH(QStringList, regions);
    QVERIFY(open());
    openPage(page);
    const LessonBook &book = m_viewer->book();
    QCOMPARE(book.currentPage(), page);
    QCOMPARE(book.currentLesson(), lesson);
    QCOMPARE(book.previousLesson(), previous);
    QStringList shown;
    for (const LessonRegion &region : book.regions())
        shown.append(region.record.left(regions.value(shown.size()).size()));
    QCOMPARE(shown, regions);
    // Labels 1 to 6 are visible exactly when their number is within the region count. For 1-2 with
    // five regions, labels 1 to 5 are visible and label 6 is hidden.
    for (int i = 1; i <= 6; ++i)
        QCOMPARE(m_viewer->regionLabel(i)->isVisible(), i <= regions.size());
    QVERIFY(m_dialogs.shown.isEmpty());
}

void TestLessonViewer::emptyCellCannotBeSelected() {
    QVERIFY(open());
    openPage(QStringLiteral("3-4"));
    auto *grid = m_viewer->findChild<QTableWidget *>(QStringLiteral("GridChar"));
    // Cell (2,1) has no page. Selecting it leaves both the page and the grid's current cell at
    // 3-4's cell (0,3).
    grid->setCurrentCell(2, 1);
    QCOMPARE(m_viewer->book().currentPage(), QStringLiteral("3-4"));
    QCOMPARE(grid->currentRow(), 0);
    QCOMPARE(grid->currentColumn(), 3);
    // A cell picked in the grid opens its page.
    grid->setCurrentCell(1, 0);
    QCOMPARE(m_viewer->book().currentPage(), QStringLiteral("5-6"));
}

void TestLessonViewer::contentsLinkOpensTheLessonAsACell() {
    QVERIFY(open());
    // Pointing at a link of the contents shows the frame only.
    m_viewer->regionEntered(2);
    QVERIFY(m_viewer->findChild<QWidget *>(QStringLiteral("shpshow"))->isVisible());
    QVERIFY(!m_viewer->findChild<QWidget *>(QStringLiteral("shpTrans"))->isVisible());
    // A real click on contents link 3 ends up in the same state as picking cell (0,3): page 3-4
    // with lessons Unit2 and Unit1.
    QTest::mouseClick(m_viewer->regionLabel(3), Qt::LeftButton);
    const LessonBook &book = m_viewer->book();
    QCOMPARE(book.currentPage(), QStringLiteral("3-4"));
    // Opened again as its cell, so its lessons come from the contents file.
    QCOMPARE(book.currentLesson(), QStringLiteral("Unit2"));
    QCOMPARE(book.previousLesson(), QStringLiteral("Unit1"));
    QCOMPARE(book.gridRow(), 0);
    QCOMPARE(book.gridColumn(), 3);

    // A link on a page leads back to 1-2.
    const int link = regionNumber(QStringLiteral("｛3-4,900,100"));
    QVERIFY(link > 0);
    m_viewer->regionClicked(link);
    QCOMPARE(book.currentPage(), QStringLiteral("1-2"));
    QCOMPARE(book.currentLesson(), QStringLiteral("Unit1"));
    QCOMPARE(book.gridColumn(), 2);
}

void TestLessonViewer::zoom_data() {
    // Each row lists zoom item object names, triggered one after another through the menu.
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("scaleOfFit"); // -1: the fitted scale itself
    QTest::addColumn<int>("fixed");      // the result when it does not depend on the fit
    // N201, N301, N401 and N501 give fixed results (121, 133, 146 and 150) whatever scale was
    // fitted.
    QTest::newRow("原始图片放大20% is 121") << QStringList{u"N201"_s} << 0 << 121;
    QTest::newRow("原始图片放大30% is 133") << QStringList{u"N301"_s} << 0 << 133;
    QTest::newRow("原始图片放大40% is 146") << QStringList{u"N401"_s} << 0 << 146;
    QTest::newRow("原始图片放大50% is 150") << QStringList{u"N501"_s} << 0 << 150;
    QTest::newRow("fixed, whatever the scale was")
        << QStringList{u"N101"_s, u"N1001"_s} << 0 << 200;
    // Two N101 steps from 121 end on 146, the same value N401 sets directly. N102 after N1001 goes
    // from 200 down to 180.
    QTest::newRow("twice larger from 121")
        << QStringList{u"N201"_s, u"N101"_s, u"N101"_s} << 0 << 146;
    QTest::newRow("smaller from 200") << QStringList{u"N1001"_s, u"N102"_s} << 0 << 180;
    // N2 goes back to the fitted scale, so this row expects the scale recorded right after opening
    // the page.
    QTest::newRow("default size") << QStringList{u"N801"_s, u"N2"_s} << -1 << 0;
}

void TestLessonViewer::zoom() {
    QFETCH(QStringList, items);
    QFETCH(int, scaleOfFit);
    QFETCH(int, fixed);
    QVERIFY(open());
    openPage(QStringLiteral("1-2"));
    // The fitted scale is read before any zoom item, so it can serve as the expected value for the
    // default-size row.
    const int fit = m_viewer->scalePercent();
    for (const QString &item : items)
        trigger(item);
    const int expected = scaleOfFit == -1 ? fit : fixed;
    QCOMPARE(m_viewer->scalePercent(), expected);
    const QRect picture = m_viewer->pictureRect();
    QCOMPARE(picture.size(), PictureSize(QSize(1506, 1050), expected));
    // Region 1 of page 1-2 has the record rectangle (100, 100, 400, 50) and has to follow the new
    // scale and the picture's new corner.
    QCOMPARE(m_viewer->regionLabel(1)->geometry(),
             PlaceRegion(QRect(100, 100, 400, 50), expected, picture.topLeft()));
    auto *sbox = m_viewer->findChild<QScrollArea *>(QStringLiteral("sbox"));
    // The vertical scroll bar policy is ScrollBarAlwaysOn exactly when the scaled picture is
    // taller than the scroll area.
    QCOMPARE(sbox->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn,
             picture.height() > sbox->height());
}

void TestLessonViewer::fontSizeLimits() {
    QVERIFY(open());
    const int start = m_viewer->defaultBubbleFontSize();
    QCOMPARE(m_viewer->bubbleFontSize(), start);
    // N14 raises the bubble font one point per trigger, so LargestBubbleFont minus the default
    // triggers reach 60 without any dialog.
    for (int size = start; size < LargestBubbleFont; ++size)
        trigger(QStringLiteral("N14"));
    QCOMPARE(m_viewer->bubbleFontSize(), 60);
    QVERIFY(m_dialogs.shown.isEmpty());
    // One more N14 at the limit keeps 60 and records the "字体大小说明！" dialog.
    trigger(QStringLiteral("N14"));
    QCOMPARE(m_viewer->bubbleFontSize(), 60);
    QCOMPARE(m_dialogs.last().title, QStringLiteral("字体大小说明！"));
    QCOMPARE(m_dialogs.last().text,
             QStringLiteral("您调的字体大小已经非常大了。\r\r不能再大了噢！"));
    // N15 sets the default size again, whatever the current size is.
    trigger(QStringLiteral("N15"));
    QCOMPARE(m_viewer->bubbleFontSize(), start);
    for (int size = start; size > SmallestBubbleFont; --size)
        trigger(QStringLiteral("N1"));
    QCOMPARE(m_viewer->bubbleFontSize(), 6);
    // Lowering to 6 added no dialog; the only one so far is the one from the upper limit.
    QCOMPARE(m_dialogs.shown.size(), 1);
    trigger(QStringLiteral("N1"));
    QCOMPARE(m_viewer->bubbleFontSize(), 6);
    QCOMPARE(m_dialogs.shown.size(), 2);
    QCOMPARE(m_dialogs.last().text,
             QStringLiteral("当前提示的字体大小已经非常小了。\r\r不能再小了噢！"));
}

void TestLessonViewer::hover_data() {
    // Columns are the record prefix of a region on 1-2, whether a bubble shows on entering it, and
    // the bubble text.
    QTest::addColumn<QString>("record");
    QTest::addColumn<bool>("bubble");
    QTest::addColumn<QString>("text");
    QTest::newRow("sentence: small bubble") << u"｛1-2,100,100"_s << true << u"早上好，同学们。"_s;
    // A word region shows the frame only. A sized region shows its translation, unless that
    // translation is empty.
    QTest::newRow("word: frame only") << u"｛1-2,100,200"_s << false << u""_s;
    QTest::newRow("note: note bubble") << u"｛1-2,100,300"_s << true << u"点击查看解读"_s;
    QTest::newRow("sized: translation") << u"｛1-2,700,30"_s << true << u"香蕉"_s;
    QTest::newRow("sized, empty translation: none") << u"｛1-2,100,400"_s << false << u""_s;
}

void TestLessonViewer::hover() {
    QFETCH(QString, record);
    QFETCH(bool, bubble);
    QFETCH(QString, text);
    QVERIFY(open());
    openPage(QStringLiteral("1-2"));
    const int number = regionNumber(record);
    QVERIFY(number > 0);
    QWidget *label = m_viewer->regionLabel(number);
    // A real QEnterEvent is sent to the label, so the viewer's own enter handling runs rather than
    // a direct call to regionEntered.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), label->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(label, &enter);
    auto *frame = m_viewer->findChild<QWidget *>(QStringLiteral("shpshow"));
    auto *box = m_viewer->findChild<QWidget *>(QStringLiteral("shpTrans"));
    auto *bubbleText = m_viewer->findChild<QLabel *>(QStringLiteral("lblTrans_chinese"));
    QVERIFY(frame->isVisible());
    // The frame is laid exactly over the region label entered.
    QCOMPARE(frame->geometry(), label->geometry());
    QCOMPARE(box->isVisible(), bubble);
    if (bubble)
        QCOMPARE(bubbleText->text(), text);
    // Leaving hides both the frame and the bubble, whichever kind of bubble was shown.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(label, &leave);
    QVERIFY(!frame->isVisible());
    QVERIFY(!box->isVisible());
}

void TestLessonViewer::translationOffLeavesTheDottedFrame() {
    QVERIFY(open());
    openPage(QStringLiteral("1-2"));
    auto *translation = m_viewer->findChild<QAction *>(QStringLiteral("ntrans"));
    // The translation item is checkable and starts checked. Each trigger toggles it and relabels
    // it.
    QVERIFY(translation->isChecked());
    trigger(QStringLiteral("ntrans"));
    QCOMPARE(translation->text(), QStringLiteral("中文翻译（已关闭）"));
    auto *box = m_viewer->findChild<QWidget *>(QStringLiteral("shpTrans"));
    auto *frame = m_viewer->findChild<QWidget *>(QStringLiteral("shpshow"));
    // With translation off, a sized region shows the frame but no translation bubble.
    m_viewer->regionEntered(regionNumber(QStringLiteral("｛1-2,700,30")));
    QVERIFY(frame->isVisible());
    QVERIFY(!box->isVisible());
    m_viewer->regionLeft();
    // Sentences keep their small bubble.
    m_viewer->regionEntered(regionNumber(QStringLiteral("｛1-2,100,100")));
    QVERIFY(box->isVisible());
    // The second trigger turns translation back on, so the test ends in the starting state.
    trigger(QStringLiteral("ntrans"));
    QCOMPARE(translation->text(), QStringLiteral("中文翻译（已开启）"));
}

void TestLessonViewer::noteOpensTheInterpretationPanel() {
    QVERIFY(open());
    openPage(QStringLiteral("1-2"));
    const int note = regionNumber(QStringLiteral("｛1-2,100,300"));
    m_viewer->regionClicked(note);
    auto *panel = m_viewer->findChild<QWidget *>(QStringLiteral("pnl_info"));
    auto *text = m_viewer->findChild<QTextEdit *>(QStringLiteral("txtinfo"));
    QVERIFY(panel->isVisible());
    QCOMPARE(text->toPlainText(), QStringLiteral("　　第一行\n第二行"));
    // The panel's corner comes from the note label's geometry, the panel size and the picture
    // height, as InfoPanelTopLeft computes it.
    QCOMPARE(panel->pos(), InfoPanelTopLeft(m_viewer->regionLabel(note)->geometry(), InfoPanelSize,
                                            m_viewer->pictureRect().height()));
    QCOMPARE(text->contextMenuPolicy(), Qt::NoContextMenu);
    // Copying is refused.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    text->selectAll();
    QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
    // "×" closes it; so does a click on the picture.
    QTest::mouseClick(m_viewer->findChild<QLabel *>(QStringLiteral("Label2")), Qt::LeftButton);
    QVERIFY(!panel->isVisible());
    m_viewer->regionClicked(note);
    QVERIFY(panel->isVisible());
    // A press on the picture is enough to close the panel; no full click is needed.
    QTest::mousePress(m_viewer->findChild<QWidget *>(QStringLiteral("imgshow")), Qt::LeftButton);
    QVERIFY(!panel->isVisible());
}

void TestLessonViewer::sentenceClickPlaysItsSpan_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("record");
    // The sample value expected at the first loud output frame. It is the recording's base value
    // plus the offset for the second the span starts at, so it shows both which lesson's recording
    // played and where.
    QTest::addColumn<int>("firstValue"); // the recording and second where the span begins
    QTest::addColumn<double>("start");
    QTest::newRow("a page of one lesson")
        << u"1-2"_s << u"｛1-2,100,100"_s << Unit1Base + 100 << 1.0;
    // On the shared page, the half of the page that was clicked decides between Unit2's and
    // Unit1's recording. The last row expects Unit1Base + 100 at 1.0 s.
    QTest::newRow("shared page, right half: current lesson")
        << u"3-4"_s << u"｛3-4,900,500"_s << Unit2Base << 0.5;
    QTest::newRow("shared page, left half: previous lesson")
        << u"3-4"_s << u"｛3-4,100,500"_s << Unit1Base + 200 << 2.0;
    QTest::newRow("shared page, current lesson's record in the left half")
        << u"3-4"_s << u"｛3-4,100,700"_s << Unit1Base + 100 << 1.0;
}

void TestLessonViewer::sentenceClickPlaysItsSpan() {
    QFETCH(QString, page);
    QFETCH(QString, record);
    QFETCH(int, firstValue);
    QFETCH(double, start);
    // Each data row writes to its own file, named from a hash of the row's tag, so rows never read
    // one another's output.
    const QString output = m_dir->filePath(
        QStringLiteral("out-%1.raw").arg(QString::number(qHash(QTest::currentDataTag()))));
    SoundTest::DiskDriver driver(output);
    AudioEngine &engine = m_context->playback().engine();
    // The engine is opened, with the disk driver in place, before the viewer exists.
    QVERIFY(engine.open());
    QVERIFY(open());
    openPage(page);
    const int number = regionNumber(record);
    QVERIFY(number > 0);
    QTest::mouseClick(m_viewer->regionLabel(number), Qt::LeftButton);
    LessonChannel &channel = m_viewer->lessonChannel();
    QVERIFY(channel.slot().isPlaying());
    // The span start is the start second times RecordingRate, truncated to whole frames, then
    // times 4, the size of one 16-bit stereo frame. For 0.5 s that is qint64(0.5 * RecordingRate)
    // * 4.
    QCOMPARE(channel.spanStart(), qint64(start * RecordingRate) * 4);
    // Output reaches the file asynchronously, so the test polls for up to 3000 ms until a loud
    // frame appears.
    QTRY_VERIFY_WITH_TIMEOUT(SoundTest::FirstLoudFrame(SoundTest::ReadRawStereo(output)) >= 0,
                             3000);
    const QList<qint16> out = SoundTest::ReadRawStereo(output);
    // The left sample of the first loud frame is at index 2 * frame in the interleaved stereo
    // list.
    QCOMPARE(out[2 * SoundTest::FirstLoudFrame(out)], qint16(firstValue));
    m_viewer->close();
    // The engine is closed while the disk driver still exists, since the driver is a local
    // destroyed only at the end of this function.
    engine.close();
}

void TestLessonViewer::f11SwitchesFullScreen() {
    QVERIFY(open());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    auto *full = m_viewer->findChild<QPushButton *>(QStringLiteral("btnfull"));
    QVERIFY(full->toolTip().contains(QStringLiteral("F11")));
    // The viewer opens full screen, so the first F11 goes to the windowed size that
    // WindowedGeometry gives for the screen.
    QTest::keyClick(m_viewer, Qt::Key_F11);
    QCOMPARE(full->text(), QStringLiteral("全屏显示"));
    QVERIFY(!m_viewer->fullScreenMode());
    QCOMPARE(m_viewer->size(), WindowedGeometry(screen).size());
    // From a control of the page too, back to full screen.
    QTest::keyClick(m_viewer->findChild<QScrollArea *>(QStringLiteral("sbox")), Qt::Key_F11);
    QCOMPARE(full->text(), QStringLiteral("退出全屏"));
    QVERIFY(m_viewer->fullScreenMode());
    QCOMPARE(m_viewer->geometry(), screen);
    QVERIFY(m_viewer->isVisible());
}

void TestLessonViewer::fullScreenAndControlArea() {
    QVERIFY(open());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(m_viewer->geometry(), screen);
    auto *full = m_viewer->findChild<QPushButton *>(QStringLiteral("btnfull"));
    auto *sbox = m_viewer->findChild<QScrollArea *>(QStringLiteral("sbox"));
    openPage(QStringLiteral("3-4"));
    // N1001 sets 200%, which makes page 3-4 taller than the full screen page area and turns the
    // vertical bar on.
    trigger(QStringLiteral("N1001"));
    QCOMPARE(sbox->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    QTest::mouseClick(full, Qt::LeftButton);
    QCOMPARE(full->text(), QStringLiteral("全屏显示"));
    QVERIFY(!m_viewer->fullScreenMode());
    QCOMPARE(m_viewer->size(), WindowedGeometry(screen).size());
    // Fitted again to the smaller page area, which needs no scroll bars; the page stays.
    QCOMPARE(m_viewer->scalePercent(), FitScalePercent(sbox->size(), QSize(1506, 1050)));
    QCOMPARE(sbox->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(m_viewer->book().currentPage(), QStringLiteral("3-4"));
    // Region 1 of 3-4, with record rectangle (100, 500, 400, 50), is placed again at the refitted
    // scale.
    QCOMPARE(m_viewer->regionLabel(1)->geometry(),
             PlaceRegion(QRect(100, 500, 400, 50), m_viewer->scalePercent(),
                         m_viewer->pictureRect().topLeft()));

    // The control area hides, and the page takes its room.
    auto *control = m_viewer->findChild<QWidget *>(QStringLiteral("pnlmulu"));
    auto *strip = m_viewer->findChild<QLabel *>(QStringLiteral("pnlcontrol"));
    const int narrow = sbox->width();
    // Clicking the strip hides the control area and flips the strip's arrow. The scroll area
    // grows, the picture is refitted to it, and the bottom bar is placed again from the scroll
    // area's geometry.
    QTest::mouseClick(strip, Qt::LeftButton);
    QCOMPARE(strip->text(), QStringLiteral("<"));
    QVERIFY(!control->isVisible());
    QVERIFY(sbox->width() > narrow);
    QCOMPARE(m_viewer->scalePercent(), FitScalePercent(sbox->size(), QSize(1506, 1050)));
    auto *bottom = m_viewer->findChild<QWidget *>(QStringLiteral("pnlbot"));
    QCOMPARE(bottom->geometry(), BottomBarRect(sbox->geometry(), bottom->size()));
    QTest::mouseClick(strip, Qt::LeftButton);
    QCOMPARE(strip->text(), QStringLiteral(">"));
    QVERIFY(control->isVisible());

    QTest::mouseClick(full, Qt::LeftButton);
    QCOMPARE(full->text(), QStringLiteral("退出全屏"));
    QCOMPARE(m_viewer->geometry(), screen);

    // On the contents' cell a toggle goes back to the contents.
    click(QStringLiteral("btnmulu"));
    QTest::mouseClick(full, Qt::LeftButton);
    QCOMPARE(m_viewer->book().currentPage(), QStringLiteral("目录"));
    QVERIFY(m_dialogs.shown.isEmpty());
}

void TestLessonViewer::dragScrollsTheZoomedPage() {
    QVERIFY(open());
    openPage(QStringLiteral("1-2"));
    trigger(QStringLiteral("N1001"));
    auto *sbox = m_viewer->findChild<QScrollArea *>(QStringLiteral("sbox"));
    auto *picture = m_viewer->findChild<QWidget *>(QStringLiteral("imgshow"));
    // Pending layout runs before the starting scroll values are read, so the values reflect the
    // 200% page.
    QCoreApplication::processEvents();
    const int h = sbox->horizontalScrollBar()->value();
    const int v = sbox->verticalScrollBar()->value();
    // Dragging from (600, 600) to (550, 570) moves left by 50 and up by 30, which scrolls the page
    // right by 50 and down by 30.
    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(600, 600));
    QMouseEvent move(QEvent::MouseMove, QPointF(550, 570), picture->mapToGlobal(QPointF(550, 570)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(picture, &move);
    QCOMPARE(sbox->horizontalScrollBar()->value(), h + 50);
    QCOMPARE(sbox->verticalScrollBar()->value(), v + 30);
}

void TestLessonViewer::volumeChoice() {
    QVERIFY(open());
    // The speed is raised first, so the check after the volume change shows that choosing a volume
    // sets the speed back to 1.0.
    trigger(QStringLiteral("N19"));
    QVERIFY(m_viewer->lessonChannel().speedFactor() > 1.05f);
    openPage(QStringLiteral("3-4"));
    // The volume menu's second entry names the other volume, and its tooltip carries the folder
    // number 14 that becomes book14.
    auto *action = m_viewer->volumeMenu()->actions().at(1);
    QCOMPARE(action->text(), QStringLiteral("七年级下册"));
    QCOMPARE(action->toolTip(), QStringLiteral("14"));
    QTest::mouseClick(m_viewer->findChild<QLabel *>(QStringLiteral("lbl_book")), Qt::LeftButton);
    QTRY_VERIFY(m_viewer->volumeMenu()->isVisible());
    QTest::mouseClick(m_viewer->volumeMenu(), Qt::LeftButton, {},
                      m_viewer->volumeMenu()->actionGeometry(action).center());
    const LessonBook &book = m_viewer->book();
    QCOMPARE(book.bookFolder(), QStringLiteral("book14"));
    QCOMPARE(book.currentPage(), QStringLiteral("目录"));
    // A new volume opens on its own contents page, which has a single link.
    QCOMPARE(book.regions().size(), 1);
    QCOMPARE(m_viewer->lessonChannel().speedFactor(), 1.0f);
    // The grid is sized by this volume's own count: (5 + 10) div 8 = 1 row.
    auto *grid = m_viewer->findChild<QTableWidget *>(QStringLiteral("GridChar"));
    QCOMPARE(grid->rowCount(), 1);
    // Cell (0,1) holds page "1", and the cells after this volume's pages are empty.
    QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("1"));
    QVERIFY(grid->item(0, 2)->text().isEmpty());
    QCOMPARE(m_viewer->findChild<QLabel *>(QStringLiteral("lbl_book"))->text(),
             QStringLiteral("《七年级下册》▼"));
    QVERIFY(m_dialogs.shown.isEmpty());
}

void TestLessonViewer::volumeMenuOnlyWithAllVolumes_data() {
    // gBegin "0" opens book13 and offers the volume menu. "14" opens book14 and offers no menu.
    QTest::addColumn<QString>("gBegin");
    QTest::addColumn<bool>("menu");
    QTest::addColumn<QString>("bookFolder");
    QTest::newRow("all volumes") << u"0"_s << true << u"book13"_s;
    // A program limited to one volume opens that volume.
    QTest::newRow("one volume") << u"14"_s << false << u"book14"_s;
}

void TestLessonViewer::volumeMenuOnlyWithAllVolumes() {
    QFETCH(QString, gBegin);
    QFETCH(bool, menu);
    QFETCH(QString, bookFolder);
    // The settings are copied and changed, and the context is replaced before open(), so the
    // viewer is built from the new settings; the context made in init is discarded.
    Settings settings = m_context->settings();
    settings.gBegin = gBegin;
    m_context =
        std::make_unique<ProgramContext>(m_dir->path(), settings, m_dialogs, m_random, m_sound);
    QVERIFY(open());
    QCOMPARE(m_viewer->book().bookFolder(), bookFolder);
    QTest::mouseClick(m_viewer->findChild<QLabel *>(QStringLiteral("lbl_book")), Qt::LeftButton);
    QCOMPARE(m_viewer->volumeMenu()->isVisible(), menu);
    // Hides the menu in case the click popped it up.
    m_viewer->volumeMenu()->hide();
}

// The page buttons stand on the page area, full screen and with a border, with the control
// area and without: a bar sized for the screen went off the left of a narrower page area.
void TestLessonViewer::smallScreenButtons() {
    QVERIFY(open());
    const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
    // The default bubble font size depends only on the screen width.
    QCOMPARE(m_viewer->defaultBubbleFontSize(), DefaultBubbleFontSize(screenWidth));
    auto *bar = m_viewer->findChild<QWidget *>(QStringLiteral("pnlbot"));
    auto *sbox = m_viewer->findChild<QScrollArea *>(QStringLiteral("sbox"));
    const QStringList names = {u"btnzoom"_s, u"btnfull"_s, u"btnmulu"_s,
                               u"btnpre"_s,  u"btnnext"_s, u"btnexit"_s};
    // Takes the expected bar size, button rectangles and font size from BottomButtonGeometry for
    // the screen width and the current scroll area width. The bar must lie inside the scroll area
    // and every button inside the bar. The state name labels any failure.
    const auto check = [&](const char *state) {
        const BottomButtons geometry = BottomButtonGeometry(screenWidth, sbox->width());
        QVERIFY2(bar->size() == geometry.bar, state);
        QVERIFY2(sbox->geometry().contains(bar->geometry()), state);
        for (int i = 0; i < names.size(); ++i) {
            auto *button = m_viewer->findChild<QPushButton *>(names[i]);
            QVERIFY2(button->geometry() == geometry.button(i), state);
            QVERIFY2(button->font().pointSize() == geometry.fontPointSize, state);
            QVERIFY2(QRect(QPoint(0, 0), bar->size()).contains(button->geometry()), state);
        }
    };
    check("full screen");
    QTest::mouseClick(m_viewer->findChild<QPushButton *>(u"btnfull"_s), Qt::LeftButton);
    check("windowed");
    QTest::mouseClick(m_viewer->findChild<QLabel *>(u"pnlcontrol"_s), Qt::LeftButton);
    check("windowed, control area hidden");
    // The second strip click shows the control area again before the resize.
    QTest::mouseClick(m_viewer->findChild<QLabel *>(u"pnlcontrol"_s), Qt::LeftButton);
    // The window becomes 1024 * 9 / 10 - 80 = 841 wide and 600 * 9 / 10 = 540 high, using integer
    // division.
    m_viewer->resize(1024 * 9 / 10 - 80, 600 * 9 / 10);
    check("windowed as on a 1024 x 600 screen");
}

void TestLessonViewer::missingPictureKeepsThePage() {
    QVERIFY(open());
    openPage(QStringLiteral("1-2"));
    // The picture of the next page is removed while 1-2 is shown, so btnnext meets the missing
    // file.
    QVERIFY(
        QFile::remove(m_dir->filePath(QStringLiteral("Data/RJ/Lesson/book13/picture/3-4.png"))));
    click(QStringLiteral("btnnext"));
    const LessonBook &book = m_viewer->book();
    // A picture that cannot be read leaves page 1-2, lesson Unit1 and column 2 unchanged, records
    // one error dialog naming the file, and keeps 1-2's regions visible.
    QCOMPARE(book.currentPage(), QStringLiteral("1-2"));
    QCOMPARE(book.currentLesson(), QStringLiteral("Unit1"));
    QCOMPARE(book.gridColumn(), 2);
    QCOMPARE(m_dialogs.shown.size(), 1);
    QCOMPARE(m_dialogs.last().kind, RecordingDialogs::Kind::Error);
    QVERIFY2(m_dialogs.last().text.contains(QStringLiteral("3-4.png")),
             qPrintable(m_dialogs.last().text));
    QVERIFY(m_viewer->regionLabel(1)->isVisible());
}

void TestLessonViewer::missingRegionFileShowsThePicture() {
    QVERIFY(open());
    QVERIFY(
        QFile::remove(m_dir->filePath(QStringLiteral("Data/RJ/Lesson/book13/Lesson/Unit1.lrc"))));
    openPage(QStringLiteral("1-2"));
    const LessonBook &book = m_viewer->book();
    QCOMPARE(book.currentPage(), QStringLiteral("1-2"));
    QVERIFY(book.regions().isEmpty());
    QVERIFY(!m_viewer->regionLabel(1)->isVisible());
    QCOMPARE(m_dialogs.shown.size(), 1);
    QVERIFY2(m_dialogs.last().text.contains(QStringLiteral("Unit1.lrc")),
             qPrintable(m_dialogs.last().text));
}

void TestLessonViewer::closeGivesTheMainWindowBack() {
    QVERIFY(open());
    const QPoint before = m_main->pos();
    // As the main window's tile does.
    ShiftOffscreen(m_main.get(), 5000);
    m_viewer->close();
    QVERIFY(m_main->isVisible());
    QCOMPARE(m_main->pos(), before);
    // Posted deferred deletions are processed, so the QPointer is null only if closing the viewer
    // scheduled its deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_viewer); // destroyed on close
}

void TestLessonViewer::returnButtonCloses() {
    QVERIFY(open());
    // The main window is hidden by hand, so its being visible afterwards is due to btnexit closing
    // the viewer.
    m_main->hide();
    click(QStringLiteral("btnexit"));
    QVERIFY(m_main->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_viewer);
}

// "语速变快10%", "语速变慢10%" and "正常语速", chosen in the menu.
void TestLessonViewer::speedItems() {
    QVERIFY(open());
    LessonChannel &channel = m_viewer->lessonChannel();
    QCOMPARE(channel.speedFactor(), 1.0f);
    // N19 takes 1.0 to 1.1.
    trigger(QStringLiteral("N19"));
    QVERIFY(qAbs(channel.speedFactor() - 1.1f) < 1e-4f);
    // N20 multiplies the current factor by 0.9, so 1.1 becomes 0.99, not 1.0. Float tolerance
    // covers the rounding.
    trigger(QStringLiteral("N20"));
    QVERIFY(qAbs(channel.speedFactor() - 0.99f) < 1e-4f);
    // N21 sets exactly 1.0, whatever the factor was.
    trigger(QStringLiteral("N21"));
    QCOMPARE(channel.speedFactor(), 1.0f);
}

// After a contents link to a page without a cell the grid still marks the cell of the page
// before; a click on that cell goes back to its page.
void TestLessonViewer::clickOnTheMarkedCellOpensItsPage() {
    // A picture for page "12" is written and a record is added to Unit2 that links from 3-4 to
    // page 12. The grid has no cell for page 12.
    QVERIFY(WritePicture(m_dir->path(), 13, QStringLiteral("12"), QSize(151, 105)));
    QVERIFY(
        WriteRegionFile(m_dir->path(), 13, QStringLiteral("Unit2"),
                        Unit2Records() << QStringLiteral("｛3-4,600,900,300,40,0｝<12>Unit1＠")));
    QVERIFY(open());
    auto *grid = m_viewer->findChild<QTableWidget *>(QStringLiteral("GridChar"));
    // Clicks the centre of a cell through the viewport, as a user does. setCurrentCell on the
    // already current cell (0,3) would not count as a change.
    const auto clickCell = [grid](int row, int column) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row, column)).center());
    };
    clickCell(0, 3);
    const LessonBook &book = m_viewer->book();
    QCOMPARE(book.currentPage(), QStringLiteral("3-4"));
    QTest::mouseClick(m_viewer->regionLabel(regionNumber(QStringLiteral("｛3-4,600,900"))),
                      Qt::LeftButton);
    QCOMPARE(book.currentPage(), QStringLiteral("12"));
    // After the link to page 12, the grid still marks 3-4's cell (0,3).
    QCOMPARE(grid->currentRow(), 0);
    QCOMPARE(grid->currentColumn(), 3);
    clickCell(0, 3);
    QCOMPARE(book.currentPage(), QStringLiteral("3-4"));
    QCOMPARE(book.currentLesson(), QStringLiteral("Unit2"));
    // A click on the cell of the page shown changes nothing: the page is not read twice.
    int shown = 0;
    // The counter is connected only now, so it counts just the clicks below: the current cell
    // gives none, and S1's cell gives one.
    connect(&m_viewer->book(), &LessonBook::pageShown, this, [&shown] { ++shown; });
    clickCell(0, 3);
    QCOMPARE(shown, 0);
    clickCell(0, 1);
    QCOMPARE(book.currentPage(), QStringLiteral("S1"));
    QCOMPARE(shown, 1);
    QVERIFY(m_dialogs.shown.isEmpty());
}

void TestLessonViewer::escapeClosesTheNoteThenFullScreen() {
    QVERIFY(open());
    openPage(QStringLiteral("1-2"));
    auto *grid = m_viewer->findChild<QTableWidget *>(QStringLiteral("GridChar"));
    auto *panel = m_viewer->findChild<QWidget *>(QStringLiteral("pnl_info"));
    QTest::mouseClick(m_viewer->regionLabel(regionNumber(QStringLiteral("｛1-2,100,300"))),
                      Qt::LeftButton);
    QVERIFY(panel->isVisible());
    // The key goes where the keyboard is: the page grid, or the note's text.
    QTest::keyClick(m_viewer->findChild<QTextEdit *>(QStringLiteral("txtinfo")), Qt::Key_Escape);
    QVERIFY(!panel->isVisible());
    QVERIFY(m_viewer->fullScreenMode());
    // Esc on the grid with no panel open leaves full screen and keeps the page.
    QTest::keyClick(grid, Qt::Key_Escape);
    QVERIFY(!m_viewer->fullScreenMode());
    QCOMPARE(m_viewer->findChild<QPushButton *>(QStringLiteral("btnfull"))->text(),
             QStringLiteral("全屏显示"));
    QCOMPARE(m_viewer->book().currentPage(), QStringLiteral("1-2"));
    // With a border Esc leaves the window open.
    QTest::keyClick(grid, Qt::Key_Escape);
    // Esc in windowed mode keeps the window. m_viewer is checked first because it would be null if
    // the viewer had been destroyed.
    QVERIFY(m_viewer && m_viewer->isVisible());
    QVERIFY(!m_viewer->fullScreenMode());
}

void TestLessonViewer::keysTurnPages_data() {
    // PageDown, Right and Down go from 1-2 to the next page, 3-4. PageUp, Left and Up go back to
    // S1.
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("page");
    QTest::newRow("PageDown") << int(Qt::Key_PageDown) << u"3-4"_s;
    QTest::newRow("Right") << int(Qt::Key_Right) << u"3-4"_s;
    QTest::newRow("Down") << int(Qt::Key_Down) << u"3-4"_s;
    QTest::newRow("PageUp") << int(Qt::Key_PageUp) << u"S1"_s;
    QTest::newRow("Left") << int(Qt::Key_Left) << u"S1"_s;
    QTest::newRow("Up") << int(Qt::Key_Up) << u"S1"_s;
}

// On a lesson page the keys turn pages as "上一页"/"下一页" do, wherever the keyboard is.
void TestLessonViewer::keysTurnPages() {
    QFETCH(int, key);
    QFETCH(QString, page);
    QVERIFY(open());
    // The window is activated and the test waits for it, so QApplication::focusWidget is inside
    // the viewer. If no widget has focus, the viewer itself gets the key.
    m_viewer->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_viewer));
    openPage(QStringLiteral("1-2"));
    QCoreApplication::processEvents();
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : m_viewer.data();
    QTest::keyClick(target, Qt::Key(key));
    QCOMPARE(m_viewer->book().currentPage(), page);
    // And on with the same key from wherever the keyboard went.
    target = QApplication::focusWidget() ? QApplication::focusWidget() : m_viewer.data();
    QTest::keyClick(target, Qt::Key(key));
    // The second press has to change the page again. Rows that start from S1 are not checked on
    // the second press.
    QVERIFY(m_viewer->book().currentPage() != page || page == u"S1"_s);
}

// The note's scroll bar shows exactly when its text is taller than the box, whatever the
// number of lines: ten lines, where the box holds nine, must not lose the tenth, and a note
// just over the box fits rather than scrolling by a few pixels.
void TestLessonViewer::noteScrollBarFollowsTheLaidOutText() {
    QVERIFY(open());
    auto *text = m_viewer->findChild<QTextEdit *>(QStringLiteral("txtinfo"));
    // On each pass, Unit1's third record, the note at 100,300, is rewritten with the given number
    // of lines joined by "#13 ". openPage and a click on the note follow the rewrite.
    for (int lines = 1; lines <= 16; ++lines) {
        QStringList parts;
        for (int i = 1; i <= lines; ++i)
            parts << QStringLiteral("第%1行").arg(i);
        QStringList records = Unit1Records();
        records[2] = QStringLiteral("｛1-2,100,300,300,50,4｝Note＠") + parts.join(u"#13 ");
        QVERIFY(WriteRegionFile(m_dir->path(), 13, QStringLiteral("Unit1"), records));
        openPage(QStringLiteral("1-2"));
        QTest::mouseClick(m_viewer->regionLabel(regionNumber(QStringLiteral("｛1-2,100,300"))),
                          Qt::LeftButton);
        // Pending layout runs so that the document height and the bar policy are final before they
        // are read.
        QCoreApplication::processEvents();
        const bool bar = text->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
        // The text fits when the laid-out document height is at most the viewport height; the
        // scroll bar must be shown exactly when it does not fit.
        const bool fits = text->document()->size().height() <= text->viewport()->height();
        QVERIFY2(bar != fits, qPrintable(QStringLiteral("%1 lines").arg(lines)));
        // A bar that moves the text by a few pixels only shows a stub: when it shows, it
        // scrolls by at least a line; otherwise the whole note is in sight.
        if (bar)
            QVERIFY2(text->verticalScrollBar()->maximum() >=
                         QFontMetrics(text->font()).lineSpacing(),
                     qPrintable(QStringLiteral("%1 lines scroll by %2 px")
                                    .arg(lines)
                                    .arg(text->verticalScrollBar()->maximum())));
        auto *panel = m_viewer->findChild<QWidget *>(QStringLiteral("pnl_info"));
        // The text box's bottom edge must stay within the panel for every line count.
        QVERIFY(text->geometry().bottom() < panel->height());
        // The two ends anchor the loop: one line never needs a bar and sixteen lines always do.
        if (lines == 1)
            QVERIFY(!bar);
        if (lines == 16)
            QVERIFY(bar);
    }
}

// A lesson name that leads outside the content folder is reported as a missing file is, with
// the name; before, the page showed without regions and without a word.
void TestLessonViewer::refusedLessonNameIsReported() {
    QStringList contents = ContentsRecords();
    // Contents record 2 is rewritten so that page 3-4's lesson name points upward out of the
    // lesson folder.
    contents[2] = QStringLiteral("｛目录,100,300,300,40,0｝<3-4>../../../../../outside＠Unit 2");
    QVERIFY(WriteRegionFile(m_dir->path(), 13, QStringLiteral("目录"), contents));
    QVERIFY(open());
    openPage(QStringLiteral("3-4"));
    QCOMPARE(m_viewer->book().currentPage(), QStringLiteral("3-4"));
    QCOMPARE(m_dialogs.shown.size(), 1);
    QCOMPARE(m_dialogs.last().kind, RecordingDialogs::Kind::Error);
    // The dialog shows the joined relative path with native separators, exactly as a missing
    // file's dialog does.
    QCOMPARE(m_dialogs.last().text,
             QStringLiteral("找不到文件：\r\r") +
                 QDir::toNativeSeparators(
                     QStringLiteral("Data/RJ/Lesson/book13/Lesson/../../../../../outside.lrc")));
    QVERIFY(m_viewer->book().regions().isEmpty());
}

// The sound support reads a recording that has no samples yet as none, without copying from
// an empty buffer.
void TestLessonViewer::emptyRecordingReadsAsNoSamples() {
    // Three inputs must each give an empty list: an empty file, a file shorter than one 4-byte
    // stereo frame, and a file that does not exist.
    const QString path = m_dir->filePath(QStringLiteral("empty.raw"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(SoundTest::ReadRawStereo(path).isEmpty());
    // Opening the file again for writing truncates it, so the file then holds only the three bytes
    // below.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("\x01\x02\x03"); // less than one frame
    file.close();
    QVERIFY(SoundTest::ReadRawStereo(path).isEmpty());
    QVERIFY(SoundTest::ReadRawStereo(m_dir->filePath(QStringLiteral("missing.raw"))).isEmpty());
}

// Creates the application object and runs every slot of the fixture.
QTEST_MAIN(TestLessonViewer)
#include "tst_lessonviewer.moc"
