// The click-to-read viewer's rules: font sizes, scales, bubbles, the interpretation panel and
// the window's parts.
#include "lessons/LessonBook.h"
#include "lessons/LessonViewerLayout.h"

#include <QTest>

// Data-driven QTest cases for the viewer's layout functions. For each slot ending in _data, QTest
// builds a table of named rows. It then calls the slot of the same name once per row, and that
// slot reads the columns back by name and type with QFETCH. A slot without a _data partner runs
// once.
class TestLessonViewerLayout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void defaultBubbleFont_data();
    void defaultBubbleFont();
    void fitScale_data();
    void fitScale();
    void pictureSizeAndLeft_data();
    void pictureSizeAndLeft();
    void relativeZoom_data();
    void relativeZoom();
    // Has no data table and runs once, checking the fixed scale menu against a literal list.
    void fixedScalesAreTheirTags();
    void fontSizeLimits_data();
    void fontSizeLimits();
    void gridRows_data();
    void gridRows();
    void smallBubble_data();
    void smallBubble();
    void noteBubble_data();
    void noteBubble();
    void sizedBubbleSize_data();
    void sizedBubbleSize();
    void sizedBubblePlace_data();
    void sizedBubblePlace();
    void infoPanel_data();
    void infoPanel();
    void infoPanelFit_data();
    void infoPanelFit();
    void infoPanelTallerGoesAboveSooner();
    void spanRecording_data();
    void spanRecording();
    void windowParts_data();
    void windowParts();
    void bottomButtons_data();
    void bottomButtons();
    void scaleBounds_data();
    void scaleBounds();
    void regionBehaviour_data();
    void regionBehaviour();
};

// Rows sit on both sides of each step, which pins the exact widths where the size changes: 12 up
// to 1024, 14 from 1025, 15 from 1800 and 17 from 2000.
void TestLessonViewerLayout::defaultBubbleFont_data() {
    QTest::addColumn<int>("screenWidth");
    QTest::addColumn<int>("size");
    QTest::newRow("800") << 800 << 12;
    QTest::newRow("1024") << 1024 << 12;
    QTest::newRow("1025") << 1025 << 14;
    QTest::newRow("1366") << 1366 << 14;
    QTest::newRow("1799") << 1799 << 14;
    QTest::newRow("1800") << 1800 << 15;
    QTest::newRow("1920") << 1920 << 15;
    QTest::newRow("1999") << 1999 << 15;
    QTest::newRow("2000") << 2000 << 17;
    QTest::newRow("2560") << 2560 << 17;
}

void TestLessonViewerLayout::defaultBubbleFont() {
    QFETCH(int, screenWidth);
    QFETCH(int, size);
    QCOMPARE(DefaultBubbleFontSize(screenWidth), size);
}

// Each expected percent is the smaller of the two ratios of area to nominal, truncated. 1068 /
// 1506 ≈ 0.709 against 768 / 1050 ≈ 0.731 gives 70. 1080 / 1050 ≈ 1.029 against 1622 / 1506 ≈
// 1.077 gives 102.
void TestLessonViewerLayout::fitScale_data() {
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QSize>("nominal");
    QTest::addColumn<int>("percent");
    // 1068 x 768 against 1506 x 1050: the width limits (1068 * 1050 < 1506 * 768).
    QTest::newRow("width limits") << QSize(1068, 768) << QSize(1506, 1050) << 70;
    // 1622 x 1080: the height limits.
    QTest::newRow("height limits") << QSize(1622, 1080) << QSize(1506, 1050) << 102;
    QTest::newRow("exact") << QSize(1506, 1050) << QSize(1506, 1050) << 100;
    // 500 / 1000 = 0.5 for the width against 2000 / 500 = 4 for the height, so the width limits
    // and the result is 50.
    QTest::newRow("tall area") << QSize(500, 2000) << QSize(1000, 500) << 50;
    // An empty nominal size is expected to give 100.
    QTest::newRow("no nominal size") << QSize(500, 500) << QSize(0, 0) << 100;
}

void TestLessonViewerLayout::fitScale() {
    QFETCH(QSize, area);
    QFETCH(QSize, nominal);
    QFETCH(int, percent);
    QCOMPARE(FitScalePercent(area, nominal), percent);
}

// The picture is the 1506 x 1050 page scaled by the percent and truncated, then centred by halving
// the spare width. At 70 %, 1506 * 0.7 = 1054.2 gives 1054 and 1050 * 0.7 = 735, so the left is
// (1068 - 1054) / 2 = 7.
void TestLessonViewerLayout::pictureSizeAndLeft_data() {
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("areaWidth");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<int>("left");
    QTest::newRow("70 % centred") << 70 << 1068 << QSize(1054, 735) << 7;
    // Integer halving drops the odd pixel, so 1 spare pixel gives 0 and 3 give 1.
    QTest::newRow("1 px to spare is not centred") << 100 << 1507 << QSize(1506, 1050) << 0;
    QTest::newRow("3 px to spare") << 100 << 1509 << QSize(1506, 1050) << 1;
    // A picture wider than the area starts at 0, not at a negative left.
    QTest::newRow("wider than the area") << 200 << 1068 << QSize(3012, 2100) << 0;
}

void TestLessonViewerLayout::pictureSizeAndLeft() {
    QFETCH(int, percent);
    QFETCH(int, areaWidth);
    QFETCH(QSize, picture);
    QFETCH(int, left);
    // The nominal page is fixed here rather than a column. The left is checked against the row's
    // own expected picture width.
    QCOMPARE(PictureSize(QSize(1506, 1050), percent), picture);
    QCOMPARE(PictureLeft(areaWidth, picture.width()), left);
}

// Each step in multiplies by 1.1 and each step out by 0.9, truncating every time, so steps
// compound: 77 * 1.1 = 84.7 gives 84, and 100 goes to 90 and then 81.
void TestLessonViewerLayout::relativeZoom_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("steps"); // positive: larger, negative: smaller
    QTest::addColumn<int>("result");
    QTest::newRow("100 once larger") << 100 << 1 << 110;
    QTest::newRow("100 twice larger") << 100 << 2 << 121;
    QTest::newRow("70 larger truncates") << 70 << 1 << 77;
    QTest::newRow("77 larger truncates") << 77 << 1 << 84;
    QTest::newRow("100 smaller") << 100 << -1 << 90;
    QTest::newRow("100 twice smaller") << 100 << -2 << 81;
    // A step count of 0 stands for one step in and then one out. 100 becomes 110, then 110 * 0.9 =
    // 99, so the round trip loses a point.
    QTest::newRow("larger then smaller does not come back") << 100 << 0 << 99;
}

void TestLessonViewerLayout::relativeZoom() {
    QFETCH(int, start);
    QFETCH(int, steps);
    QFETCH(int, result);
    int scale = start;
    // Zero steps is not a no-op here; it runs the round trip that the last data row expects.
    if (steps == 0)
        scale = ZoomedOut(ZoomedIn(scale));
    // Only one of the two loops runs, chosen by the sign of steps.
    for (int i = 0; i < steps; ++i)
        scale = ZoomedIn(scale);
    for (int i = 0; i > steps; --i)
        scale = ZoomedOut(scale);
    QCOMPARE(scale, result);
}

void TestLessonViewerLayout::fixedScalesAreTheirTags() {
    // The caption's number is not the scale: "20%" gives 121.
    const QList<int> expected = {121, 133, 146, 150, 180, 200};
    // QCOMPARE returns from the slot on failure, so a length mismatch stops the test before the
    // loop can index past the shorter list.
    QCOMPARE(std::size(FixedScales), std::size_t(expected.size()));
    for (std::size_t i = 0; i < std::size(FixedScales); ++i)
        QCOMPARE(FixedScales[i].percent, expected[qsizetype(i)]);
    // Only the first entry's caption and item name are checked. Both fields are read through
    // QString::fromUtf16, so they hold UTF-16 text.
    QCOMPARE(QString::fromUtf16(FixedScales[0].caption), QStringLiteral("原始图片放大20%"));
    QCOMPARE(QString::fromUtf16(FixedScales[0].itemName), QStringLiteral("N201"));
}

// The bubble font moves one point per step within 6 to 60. A step that would leave that range is
// refused and keeps the size, while a step back inward from a limit is allowed.
void TestLessonViewerLayout::fontSizeLimits_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("bigger");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("refused");
    QTest::newRow("14 bigger") << 14 << true << 15 << false;
    QTest::newRow("59 bigger") << 59 << true << 60 << false;
    QTest::newRow("60 bigger refused") << 60 << true << 60 << true;
    QTest::newRow("60 smaller") << 60 << false << 59 << false;
    QTest::newRow("7 smaller") << 7 << false << 6 << false;
    QTest::newRow("6 smaller refused") << 6 << false << 6 << true;
    QTest::newRow("6 bigger") << 6 << true << 7 << false;
}

void TestLessonViewerLayout::fontSizeLimits() {
    QFETCH(int, size);
    QFETCH(bool, bigger);
    QFETCH(int, result);
    QFETCH(bool, refused);
    // Both directions return a FontSizeStep, so each row checks the new size and the refused flag
    // together.
    const FontSizeStep step = bigger ? BiggerBubbleFont(size) : SmallerBubbleFont(size);
    QCOMPARE(step.size, result);
    QCOMPARE(step.refused, refused);
}

// The row count never falls below 1, even with no pages, and it goes from 1 to 2 between 5 and 6
// pages.
void TestLessonViewerLayout::gridRows_data() {
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("rows");
    QTest::newRow("0") << 0 << 1;
    QTest::newRow("5") << 5 << 1;
    QTest::newRow("6") << 6 << 2;
    QTest::newRow("8") << 8 << 2;
    QTest::newRow("14") << 14 << 3;
    QTest::newRow("130") << 130 << 17;
}

void TestLessonViewerLayout::gridRows() {
    QFETCH(int, pages);
    QFETCH(int, rows);
    QCOMPARE(GridRowCount(pages), rows);
}

// A one-character region gets no bubble. Regions of 2 to 6 characters get one 150 wide and 7 or
// more one 300 wide. The bubble is always 40 high, left-aligned with the region and 42 above its
// top: 200 - 42 = 158.
void TestLessonViewerLayout::smallBubble_data() {
    QTest::addColumn<QRect>("region");
    QTest::addColumn<int>("length");
    QTest::addColumn<QRect>("bubble"); // null: none
    QTest::newRow("one character: none") << QRect(100, 200, 50, 20) << 1 << QRect();
    QTest::newRow("2 characters: 150 wide")
        << QRect(100, 200, 50, 20) << 2 << QRect(100, 158, 150, 40);
    QTest::newRow("6 characters: 150 wide")
        << QRect(100, 200, 50, 20) << 6 << QRect(100, 158, 150, 40);
    QTest::newRow("7 characters: 300 wide")
        << QRect(100, 200, 50, 20) << 7 << QRect(100, 158, 300, 40);
    // The top is not kept on the picture: 10 - 42 puts the bubble at -32.
    QTest::newRow("near the top it still goes above")
        << QRect(5, 10, 50, 20) << 9 << QRect(5, -32, 300, 40);
}

void TestLessonViewerLayout::smallBubble() {
    QFETCH(QRect, region);
    QFETCH(int, length);
    QFETCH(QRect, bubble);
    // A null QRect in the data marks the rows with no bubble. Presence must match first, and the
    // rectangle is compared only when one exists.
    const std::optional<QRect> shown = SmallBubbleRect(region, length);
    QCOMPARE(shown.has_value(), !bubble.isNull());
    if (shown)
        QCOMPARE(*shown, bubble);
}

// A note bubble is 180 x 40 and sits 42 above the region when its top stays at 0 or more. At a
// region top of 42 it lands at 0. At 41 it would start at -1, so it moves beside the region, level
// with its top, at 100 + 60 + 4 = 164.
void TestLessonViewerLayout::noteBubble_data() {
    QTest::addColumn<QRect>("region");
    QTest::addColumn<QRect>("bubble");
    QTest::newRow("above") << QRect(100, 200, 60, 30) << QRect(100, 158, 180, 40);
    QTest::newRow("exactly room above") << QRect(100, 42, 60, 30) << QRect(100, 0, 180, 40);
    QTest::newRow("beside when no room") << QRect(100, 41, 60, 30) << QRect(164, 41, 180, 40);
}

void TestLessonViewerLayout::noteBubble() {
    QFETCH(QRect, region);
    QFETCH(QRect, bubble);
    QCOMPARE(NoteBubbleRect(region), bubble);
}

// The height is 25 plus 27 per line, and the text gains a line for each third of the picture width
// it reaches. That gives 52, 79, 106 and 133 for one to four lines, and the 2000-wide row shows
// four is the most. The width is the text width shared over those lines plus padding, so 600 over
// three lines gives 245.
void TestLessonViewerLayout::sizedBubbleSize_data() {
    QTest::addColumn<QSize>("text");
    QTest::addColumn<int>("pictureWidth");
    QTest::addColumn<QSize>("bubble");
    // Picture 900 wide: thirds at 300 and 600.
    QTest::newRow("short: one line") << QSize(200, 27) << 900 << QSize(230, 52);
    QTest::newRow("299: one line") << QSize(299, 27) << 900 << QSize(329, 52);
    QTest::newRow("300: two lines") << QSize(300, 27) << 900 << QSize(180, 79);
    QTest::newRow("599: two lines") << QSize(599, 27) << 900 << QSize(329, 79);
    QTest::newRow("600: three lines") << QSize(600, 27) << 900 << QSize(245, 106);
    QTest::newRow("899: three lines") << QSize(899, 27) << 900 << QSize(344, 106);
    QTest::newRow("900: four lines") << QSize(900, 27) << 900 << QSize(275, 133);
    QTest::newRow("very long: four lines") << QSize(2000, 27) << 900 << QSize(550, 133);
}

void TestLessonViewerLayout::sizedBubbleSize() {
    QFETCH(QSize, text);
    QFETCH(int, pictureWidth);
    QFETCH(QSize, bubble);
    QCOMPARE(SizedBubbleSize(text, pictureWidth), bubble);
}

// Above the region, the bubble is centred on it and 6 pixels clear: 300 - 60 - 6 = 234. It is then
// kept between the picture's left, 50, and 850 - 200 = 650. It stays above only if its top is not
// negative, as 66 - 60 - 6 = 0 shows.
void TestLessonViewerLayout::sizedBubblePlace_data() {
    QTest::addColumn<QRect>("region");
    QTest::addColumn<QSize>("bubble");
    QTest::addColumn<QRect>("placed");
    // The picture: left 50, 800 wide (middle at 450), top 0.
    QTest::newRow("centred above")
        << QRect(300, 300, 100, 40) << QSize(200, 60) << QRect(250, 234, 200, 60);
    QTest::newRow("pushed right to the picture's left edge")
        << QRect(60, 300, 40, 40) << QSize(200, 60) << QRect(50, 234, 200, 60);
    QTest::newRow("pushed left to the picture's right edge")
        << QRect(800, 300, 40, 40) << QSize(200, 60) << QRect(650, 234, 200, 60);
    // With no room above, each placement depends on the region's side of the picture's middle at
    // 450. Left of the middle, the bubble goes 20 pixels to its right (100 + 100 + 20 = 220).
    // Right of the middle, it goes 20 to its left (700 - 200 - 20 = 480). Both sit 5 above the
    // region's top. A region across 450 gets the bubble centred 10 below it: 30 + 40 + 10 = 80.
    QTest::newRow("no room above, left half: to the right")
        << QRect(100, 30, 100, 40) << QSize(200, 60) << QRect(220, 25, 200, 60);
    QTest::newRow("no room above, right half: to the left")
        << QRect(700, 30, 100, 40) << QSize(200, 60) << QRect(480, 25, 200, 60);
    QTest::newRow("no room above, across the middle: below")
        << QRect(400, 30, 100, 40) << QSize(200, 60) << QRect(350, 80, 200, 60);
    // This region spans 300 to 350 and counts as the left half, so the 250-wide bubble goes to its
    // right at 300 + 50 + 20 = 370.
    QTest::newRow("ends exactly at the middle counts as left")
        << QRect(300, 30, 50, 40) << QSize(250, 60) << QRect(370, 25, 250, 60);
    QTest::newRow("exactly room above")
        << QRect(300, 66, 100, 40) << QSize(200, 60) << QRect(250, 0, 200, 60);
}

void TestLessonViewerLayout::sizedBubblePlace() {
    QFETCH(QRect, region);
    QFETCH(QSize, bubble);
    QFETCH(QRect, placed);
    // Every row uses the same picture: left 50, top 0, 800 x 560.
    QCOMPARE(SizedBubbleRect(region, bubble, QRect(50, 0, 800, 560)), placed);
}

// The expected points work out for a panel 463 wide and 260 high. It goes to the region's left at
// 600 - 463 = 137 when that is not negative, and below at 100 + 30 = 130 otherwise. It goes above
// instead, at 441 - 260 = 181, once the region's top passes 700 - 260 = 440.
void TestLessonViewerLayout::infoPanel_data() {
    QTest::addColumn<QRect>("region");
    QTest::addColumn<QPoint>("topLeft");
    // Picture 700 high: the panel goes above once its top passes 440.
    QTest::newRow("left of the region") << QRect(600, 100, 80, 30) << QPoint(137, 100);
    QTest::newRow("exactly room at the left") << QRect(463, 100, 80, 30) << QPoint(0, 100);
    QTest::newRow("no room at the left: below") << QRect(462, 100, 80, 30) << QPoint(462, 130);
    QTest::newRow("left, low on the page: above") << QRect(600, 441, 80, 30) << QPoint(600, 181);
    QTest::newRow("left, at 440 stays") << QRect(600, 440, 80, 30) << QPoint(137, 440);
    // The top 420 is under 440, but below would end at 450 + 260 = 710, past 700, so the panel
    // goes above at 420 - 260 = 160.
    QTest::newRow("below would pass the bottom: above")
        << QRect(100, 420, 80, 30) << QPoint(100, 160);
}

void TestLessonViewerLayout::infoPanel() {
    QFETCH(QRect, region);
    QFETCH(QPoint, topLeft);
    // Every row uses InfoPanelSize and a picture 700 high, so the panel's height sets the
    // threshold.
    QCOMPARE(InfoPanelTopLeft(region, InfoPanelSize, 700), topLeft);
}

// The panel is 40 taller than the text box, so 220 gives 260. It grows with the text up to three
// 23-pixel lines over the box: 289 - 220 = 69 gives 329. At 70 over it stays at 260 and shows a
// scroll bar.
void TestLessonViewerLayout::infoPanelFit_data() {
    QTest::addColumn<int>("textHeight");
    QTest::addColumn<int>("panelHeight");
    QTest::addColumn<bool>("scrollBar");
    // A box 220 high, lines 23 high: up to 69 over it, the panel grows.
    QTest::newRow("short note") << 40 << 260 << false;
    QTest::newRow("exactly the box") << 220 << 260 << false;
    QTest::newRow("a few pixels over: grows") << 222 << 262 << false;
    QTest::newRow("three lines over: grows") << 289 << 329 << false;
    QTest::newRow("more: scrolls in the usual box") << 290 << 260 << true;
    QTest::newRow("long note") << 900 << 260 << true;
}

void TestLessonViewerLayout::infoPanelFit() {
    QFETCH(int, textHeight);
    QFETCH(int, panelHeight);
    QFETCH(bool, scrollBar);
    const InfoPanelFit fit = FitInfoPanel(textHeight, 220, 23);
    // Only the height changes; the width stays InfoPanelSize's.
    QCOMPARE(fit.panel, QSize(InfoPanelSize.width(), panelHeight));
    QCOMPARE(fit.scrollBar, scrollBar);
}

void TestLessonViewerLayout::infoPanelTallerGoesAboveSooner() {
    // A grown panel 330 high goes above once its top passes 370 on a picture 700 high.
    const QSize tall(InfoPanelSize.width(), 330);
    // 700 - 330 = 370, so a top of 371 goes above at 371 - 330 = 41, while 370 stays at the left
    // at 137.
    QCOMPARE(InfoPanelTopLeft(QRect(600, 371, 80, 30), tall, 700), QPoint(600, 41));
    QCOMPARE(InfoPanelTopLeft(QRect(600, 370, 80, 30), tall, 700), QPoint(137, 370));
}

// A region takes its recording from the previous lesson only when one exists and its left edge is
// before the picture's middle, 40 + 1000 / 2 = 540. The value 540 itself counts as the right half.
void TestLessonViewerLayout::spanRecording_data() {
    QTest::addColumn<int>("regionLeft");
    QTest::addColumn<bool>("hasPrevious");
    QTest::addColumn<bool>("previous");
    // The picture: left 40, 1000 wide, middle at 540.
    QTest::newRow("left half, shared page") << 100 << true << true;
    QTest::newRow("just left of the middle") << 539 << true << true;
    QTest::newRow("at the middle") << 540 << true << false;
    QTest::newRow("right half") << 900 << true << false;
    QTest::newRow("left half, one lesson") << 100 << false << false;
}

void TestLessonViewerLayout::spanRecording() {
    QFETCH(int, regionLeft);
    QFETCH(bool, hasPrevious);
    QFETCH(bool, previous);
    // Only the region's left edge varies; its size and top stay fixed.
    QCOMPARE(
        SpanFromPreviousLesson(QRect(regionLeft, 10, 20, 20), QRect(40, 0, 1000, 700), hasPrevious),
        previous);
}

// The page area is the window less the control area (280) and its strip (18), or less the strip
// alone: 1366 - 298 = 1068 and 1366 - 18 = 1348. The 826 x 44 bar is centred in it at (1068 - 826)
// / 2 = 121 and sits 5 above the bottom: 768 - 44 - 5 = 719.
void TestLessonViewerLayout::windowParts_data() {
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("control");
    QTest::addColumn<QRect>("pageArea");
    QTest::addColumn<QRect>("bottomBar");
    QTest::newRow("1366 with the control area")
        << QSize(1366, 768) << true << QRect(0, 0, 1068, 768) << QRect(121, 719, 826, 44);
    QTest::newRow("1366 without") << QSize(1366, 768) << false << QRect(0, 0, 1348, 768)
                                  << QRect(261, 719, 826, 44);
    // A bar wider than the page area starts at its left edge rather than off the window.
    QTest::newRow("800 windowed, a bar too wide")
        << QSize(640, 540) << true << QRect(0, 0, 342, 540) << QRect(0, 491, 826, 44);
}

// For 1366 x 768 the windowed form is 1366 * 9 / 10 - 80 = 1149 wide and 691 high, placed at (108,
// 38).
void TestLessonViewerLayout::windowParts() {
    QFETCH(QSize, window);
    QFETCH(bool, control);
    QFETCH(QRect, pageArea);
    QFETCH(QRect, bottomBar);
    const ViewerAreas areas = LayOutViewer(window, control, QSize(826, 44));
    QCOMPARE(areas.pageArea, pageArea);
    QCOMPARE(areas.bottomBar, bottomBar);
    // The control strip starts right after the page area.
    QCOMPARE(areas.controlStrip.left(), pageArea.width());
    QCOMPARE(areas.controlArea.isEmpty(), !control);
    // The rightmost part, the control area or else the strip, ends at window.width() - 1, because
    // QRect::right() is inclusive.
    if (control)
        QCOMPARE(areas.controlArea.right(), window.width() - 1);
    else
        QCOMPARE(areas.controlStrip.right(), window.width() - 1);
    // The windowed form of the same screen: 9/10, 80 narrower, centred.
    QCOMPARE(WindowedGeometry(QRect(QPoint(0, 0), window)),
             QRect((window.width() - (window.width() * 9 / 10 - 80)) / 2,
                   (window.height() - window.height() * 9 / 10) / 2, window.width() * 9 / 10 - 80,
                   window.height() * 9 / 10));
}

// Windowed page areas follow the same rule: 1366 * 9 / 10 - 80 - 298 = 851, 1024 gives 543 and 800
// gives 342. In every row the step is the button width plus 10. The bar is (columns - 1) steps
// plus one button plus 20: 5 * 136 + 126 + 20 = 826. With three columns it is 2 * 108 + 98 + 20 =
// 334, and two rows make it 82 high instead of 44.
void TestLessonViewerLayout::bottomButtons_data() {
    QTest::addColumn<int>("screenWidth");
    QTest::addColumn<int>("pageAreaWidth");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("font");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QSize>("bar");
    // Page areas: the screen (or the window with a border, 9/10 - 80) less the control area
    // (280) and its strip (18).
    QTest::newRow("1366, full screen") << 1366 << 1068 << 126 << 136 << 12 << 6 << QSize(826, 44);
    QTest::newRow("1366, windowed") << 1366 << 851 << 126 << 136 << 12 << 6 << QSize(826, 44);
    QTest::newRow("1024, full screen: narrow, a little narrower")
        << 1024 << 726 << 108 << 118 << 11 << 6 << QSize(718, 44);
    QTest::newRow("1024, windowed: 543 wide, the bar fits")
        << 1024 << 543 << 77 << 87 << 9 << 6 << QSize(532, 44);
    QTest::newRow("1920 at scale 2: 960 wide")
        << 960 << 662 << 97 << 107 << 11 << 6 << QSize(652, 44);
    QTest::newRow("800, full screen") << 800 << 502 << 70 << 80 << 8 << 6 << QSize(490, 44);
    QTest::newRow("800, windowed: two rows of three")
        << 800 << 342 << 98 << 108 << 11 << 3 << QSize(334, 82);
}

void TestLessonViewerLayout::bottomButtons() {
    QFETCH(int, screenWidth);
    QFETCH(int, pageAreaWidth);
    QFETCH(int, width);
    QFETCH(int, step);
    QFETCH(int, font);
    QFETCH(int, columns);
    QFETCH(QSize, bar);
    // The geometry depends on both widths. A screen of 1366 gives 126-wide buttons in both page
    // areas, but 1024 gives 108 at full screen and 77 windowed.
    const BottomButtons buttons = BottomButtonGeometry(screenWidth, pageAreaWidth);
    QCOMPARE(buttons.buttonWidth, width);
    QCOMPARE(buttons.step, step);
    QCOMPARE(buttons.fontPointSize, font);
    QCOMPARE(buttons.columns, columns);
    QCOMPARE(buttons.bar, bar);
    // The bar stands inside the page area, and the six buttons inside the bar, none over another.
    const QRect area(0, 0, pageAreaWidth, 600);
    // BottomBarRect must keep the bar inside the area, which is 600 high here.
    const QRect placed = BottomBarRect(area, buttons.bar);
    QVERIFY(area.contains(placed));
    QRect before;
    // Buttons are walked in index order. At the start of each row (i % columns == 0) only the
    // overlap check applies. before starts as a null QRect, which intersects nothing.
    for (int i = 0; i < 6; ++i) {
        const QRect button = buttons.button(i);
        QVERIFY2(QRect(QPoint(0, 0), buttons.bar).contains(button), qPrintable(QString::number(i)));
        QVERIFY(!button.intersects(before));
        if (i % columns > 0)
            QVERIFY(button.left() > before.right());
        before = button;
    }
}

// With sides kept within 5000 pixels, 332 is the largest percent for the usual page: 1506 * 3.32 =
// 4999.92, truncated to 4999, while 333 gives 5014. A 10000 side allows 50. A 1 x 1 page keeps its
// percent because it makes only 1366 pixels. 0 is raised to 1.
void TestLessonViewerLayout::scaleBounds_data() {
    QTest::addColumn<QSize>("nominal");
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("bounded");
    QTest::newRow("the usual page at 200") << QSize(1506, 1050) << 200 << 200;
    QTest::newRow("the usual page, zoomed in far") << QSize(1506, 1050) << 5000 << 332;
    QTest::newRow("a page of 10000 pixels") << QSize(1506, 10000) << 121 << 50;
    QTest::newRow("a page of one pixel") << QSize(1, 1) << 136600 << 136600;
    QTest::newRow("below 1") << QSize(1506, 1050) << 0 << 1;
    // A 10 % step in from 19000000 still bounds to 332.
    QTest::newRow("after 10% zooms near the integer limit")
        << QSize(1506, 1050) << ZoomedIn(19000000) << 332;
}

// However the scale is reached, the picture stays within 5000 pixels a side: a page side of
// 2147483647 asked for an image of petabytes.
void TestLessonViewerLayout::scaleBounds() {
    QFETCH(QSize, nominal);
    QFETCH(int, percent);
    QFETCH(int, bounded);
    QCOMPARE(BoundedScalePercent(percent, nominal), bounded);
    // The bounded percent is computed again so the size check uses the same value the first
    // comparison checked.
    const QSize picture = PictureSize(nominal, BoundedScalePercent(percent, nominal));
    QVERIFY(picture.width() <= MaxPictureSide && picture.height() <= MaxPictureSide);
}

// The enums must be registered as metatypes before QTest can use them as column types and QFETCH
// can read them.
Q_DECLARE_METATYPE(RegionHover::Frame)
Q_DECLARE_METATYPE(RegionHover::Bubble)
Q_DECLARE_METATYPE(RegionClick::Action)

void TestLessonViewerLayout::regionBehaviour_data() {
    using Frame = RegionHover::Frame;
    using Bubble = RegionHover::Bubble;
    using Action = RegionClick::Action;
    // Records differ in the last number inside the braces, and the row names pair each value with
    // a kind: 0 link, 1 word, 2 sentence, 3 sized, 4 note and 7 a type with no behaviour.
    QTest::addColumn<QString>("record");
    QTest::addColumn<bool>("fromPrevious");
    QTest::addColumn<bool>("translationOn");
    QTest::addColumn<int>("left"); // of the placed region; the picture's middle is at 500
    QTest::addColumn<Frame>("frame");
    QTest::addColumn<Bubble>("bubble");
    QTest::addColumn<QString>("bubbleText");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("actionText"); // the lesson played, the word, note or target
    QTest::addColumn<double>("start");

    // For a link, the angle brackets hold the target. The name between them and ＠ is shown only
    // when the region came from the previous lesson.
    const QString link = QStringLiteral("｛3-4,1,1,9,9,0｝<5-6>Unit3＠Unit 3");
    QTest::newRow("link of the current lesson: frame only")
        << link << false << true << 600 << Frame::Solid << Bubble::None << QString()
        << Action::FollowLink << QStringLiteral("5-6") << 0.0;
    QTest::newRow("link of the previous lesson: lesson name")
        << link << true << true << 600 << Frame::Solid << Bubble::Small << QStringLiteral("Unit3")
        << Action::FollowLink << QStringLiteral("5-6") << 0.0;
    // The word is played with its surrounding spaces kept.
    QTest::newRow("word") << QStringLiteral("｛3-4,1,1,9,9,1｝ apple ") << false << true << 600
                          << Frame::Solid << Bubble::None << QString() << Action::PlayWord
                          << QStringLiteral(" apple ") << 0.0;
    // The span start 0:05.5 reads as 5.5 seconds. The recording follows the half of the picture
    // the region starts in, with the middle at 500, not fromPrevious, which is false in both rows.
    // The bubble shows the text after ＠ even with translation off.
    const QString sentence = QStringLiteral("｛3-4,1,1,9,9,2｝[0:05.5,1:02]Hi.＠你好。");
    QTest::newRow("sentence, right half: current lesson")
        << sentence << false << true << 600 << Frame::Solid << Bubble::Small
        << QStringLiteral("你好。") << Action::PlaySpan << QStringLiteral("Unit2") << 5.5;
    QTest::newRow("sentence, left half: previous lesson")
        << sentence << false << false << 499 << Frame::Solid << Bubble::Small
        << QStringLiteral("你好。") << Action::PlaySpan << QStringLiteral("Unit1") << 5.5;
    // A span written with dashes still shows the bubble but plays nothing.
    QTest::newRow("sentence with a broken span plays nothing")
        << QStringLiteral("｛3-4,1,1,9,9,2｝[0-05,0-06]Hi.＠你好。") << false << true << 600
        << Frame::Solid << Bubble::Small << QStringLiteral("你好。") << Action::None << QString()
        << 0.0;
    // A sized region draws a dotted frame, and shows its bubble only with translation on. Its
    // click plays the span either way, with 0:01 starting at 1.0.
    const QString sized = QStringLiteral("｛3-4,1,1,9,9,3｝[0:01,0:02.25]Hi.＠你好。");
    QTest::newRow("sized, translation on")
        << sized << false << true << 600 << Frame::Dotted << Bubble::Sized
        << QStringLiteral("你好。") << Action::PlaySpan << QStringLiteral("Unit2") << 1.0;
    QTest::newRow("sized, translation off: dotted frame only")
        << sized << false << false << 600 << Frame::Dotted << Bubble::None << QString()
        << Action::PlaySpan << QStringLiteral("Unit2") << 1.0;
    // Without a span it plays the word before ＠, and with neither it does nothing.
    QTest::newRow("sized without a span plays its word")
        << QStringLiteral("｛3-4,1,1,9,9,3｝apple＠苹果") << false << true << 600 << Frame::Dotted
        << Bubble::Sized << QStringLiteral("苹果") << Action::PlayWord << QStringLiteral("apple")
        << 0.0;
    QTest::newRow("sized without span or word: nothing plays")
        << QStringLiteral("｛3-4,1,1,9,9,3｝＠苹果") << false << true << 600 << Frame::Dotted
        << Bubble::Sized << QStringLiteral("苹果") << Action::None << QString() << 0.0;
    // Both note rows expect the same caption in the bubble. The click opens the text after ＠,
    // split into two lines at the marker. An empty explanation opens nothing.
    QTest::newRow("note") << QStringLiteral("｛3-4,1,1,9,9,4｝Ms.＠女士#13 Mr.") << false << true
                          << 600 << Frame::Solid << Bubble::Note << QStringLiteral("点击查看解读")
                          << Action::OpenNote << QStringLiteral("女士\nMr.") << 0.0;
    QTest::newRow("note without explanation opens nothing")
        << QStringLiteral("｛3-4,1,1,9,9,4｝Ms.＠") << false << true << 600 << Frame::Solid
        << Bubble::Note << QStringLiteral("点击查看解读") << Action::None << QString() << 0.0;
    // Any other type has no frame, bubble or action.
    QTest::newRow("another type: nothing")
        << QStringLiteral("｛3-4,1,1,9,9,7｝x") << false << true << 600 << Frame::None
        << Bubble::None << QString() << Action::None << QString() << 0.0;
}

void TestLessonViewerLayout::regionBehaviour() {
    QFETCH(QString, record);
    QFETCH(bool, fromPrevious);
    QFETCH(bool, translationOn);
    QFETCH(int, left);
    QFETCH(RegionHover::Frame, frame);
    QFETCH(RegionHover::Bubble, bubble);
    QFETCH(QString, bubbleText);
    QFETCH(RegionClick::Action, action);
    QFETCH(QString, actionText);
    QFETCH(double, start);
    std::optional<LessonRegion> region = ParseRegion(record);
    QVERIFY(region);
    // The test sets fromPreviousLesson itself after parsing, so one link record covers both the
    // current-lesson and previous-lesson rows.
    region->fromPreviousLesson = fromPrevious;
    const RegionHover hover = HoverOf(*region, translationOn);
    QCOMPARE(hover.frame, frame);
    QCOMPARE(hover.bubble, bubble);
    // Bubble text is compared only when a bubble is shown.
    if (bubble != RegionHover::Bubble::None)
        QCOMPARE(hover.text, bubbleText);
    // The current lesson is "Unit2", the previous one "Unit1", and the picture is 1000 wide; only
    // the region's left edge changes between rows.
    const RegionClick click = ClickOf(*region, QRect(left, 100, 50, 20), QRect(0, 0, 1000, 700),
                                      QStringLiteral("Unit2"), QStringLiteral("Unit1"));
    QCOMPARE(click.action, action);
    // A played span is checked by its recording and start, and other actions by their text. None
    // has nothing more to check.
    if (action == RegionClick::Action::PlaySpan) {
        QCOMPARE(click.recording, actionText);
        QCOMPARE(click.span.start, start);
    } else if (action != RegionClick::Action::None) {
        QCOMPARE(click.text, actionText);
    }
}

QTEST_GUILESS_MAIN(TestLessonViewerLayout)
#include "tst_lessonviewerlayout.moc"
