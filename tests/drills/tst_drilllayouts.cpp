// Placement rules of the drill panels and windows.
#include "drills/DrillLayouts.h"
#include "drills/LetterCompletionDrill.h"

#include <QTest>
#include <cmath>

namespace {

// Module areas the drills meet: the main window at 1366 x 768, 1024 x 600 and 800 x 600, and a
// 1920 x 1080 screen at scale 2 (960 x 540 device-independent pixels), less the content tree,
// the toolbar, the status bar and the title bar.
const QSize Area1366{1080, 600};
const QSize Area1024{738, 465};
const QSize Area800{514, 465};
const QSize AreaScale2{674, 380};

// Adds the four area rows; the caller must first add exactly one QSize column, since each row
// supplies a single QSize.
void addAreaRows() {
    QTest::newRow("1366 x 768") << Area1366;
    QTest::newRow("1024 x 600") << Area1024;
    QTest::newRow("800 x 600") << Area800;
    QTest::newRow("scale 2") << AreaScale2;
}

// True only when all of inner lies within outer; sharing an edge with outer still counts as
// inside.
bool inside(const QRect &inner, const QRect &outer) {
    return outer.contains(inner);
}

// Whether `point` lies inside the rounded border of `frame` (radius as drawn: no more than half
// the frame's height or width), clear of the border's line.
bool insideRoundedBorder(QPointF point, const QRect &frame, int radius, int border) {
    // r is the radius as drawn: a radius of 30 on a frame 40 high becomes 20.
    const double r = std::min({double(radius), frame.width() / 2.0, frame.height() / 2.0});
    const QRectF box = QRectF(frame).adjusted(border, border, -border, -border);
    // First cut: the point must lie in the frame shrunk by the border on every side.
    if (!box.contains(point))
        return false;
    // cx, cy is the nearest point of the rectangle spanned by the corner centres, so along a
    // straight edge the distance is zero; the bounds use left plus width, the outer edge, one more
    // than right().
    const double cx = std::clamp(point.x(), frame.left() + r, frame.left() + frame.width() - r);
    const double cy = std::clamp(point.y(), frame.top() + r, frame.top() + frame.height() - r);
    // Near a corner the point must lie within r minus border of that corner's centre: frame 100 x
    // 40, radius 20, border 1, point (2, 2) gives centre (20, 20), distance about 25.5, more than
    // 19, so false.
    return std::hypot(point.x() - cx, point.y() - cy) <= r - border;
}

} // namespace

// Some rows check exact places against traced numbers; others check only rules that must hold at
// every module area.
class TestDrillLayouts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void wordMemoryButtons_data();
    void wordMemoryButtons();
    void letterCompletion_data();
    void letterCompletion();
    void dictationChoice_data();
    void dictationChoice();
    void dictationView_data();
    void dictationView();
    void windowSizes_data();
    void windowSizes();

    void wordMemoryBand_data();
    void wordMemoryBand();
    void wordMemoryBandKeepsApart_data();
    void wordMemoryBandKeepsApart();
    void wordMemoryRestTop_data();
    void wordMemoryRestTop();
    void flowBand_data();
    void flowBand();
    void listeningRule_data();
    void listeningRule();
    void listeningKeepsApart_data();
    void listeningKeepsApart();
    void listeningPromptInsideItsFrame_data();
    void listeningPromptInsideItsFrame();
    void keyboard_data();
    void keyboard();
    void letterCells_data();
    void letterCells();
    void letterRowBelowTopBand();
    void letterReadButtonAboveInNarrowPanel();
    void letterLongPhraseWraps_data();
    void letterLongPhraseWraps();
};

void TestDrillLayouts::wordMemoryButtons_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("forgot");
    QTest::addColumn<int>("remember");
    QTest::addColumn<int>("back");
    // The middle button's left is width / 2 minus button / 2, its neighbours 194 (button plus 44)
    // to each side: 542 - 75 = 467, then 273 and 661.
    QTest::newRow("1084 wide") << 1084 << 150 << 273 << 467 << 661;
    // 1001 / 2 truncates to 500, so the middle left is 500 - 75 = 425.
    QTest::newRow("odd halves truncate") << 1001 << 150 << 231 << 425 << 619;
    // Nothing is clamped: 200 - 75 = 125 and 125 - 194 = -69.
    QTest::newRow("narrow area goes negative") << 400 << 150 << -69 << 125 << 319;
}

void TestDrillLayouts::wordMemoryButtons() {
    QFETCH(int, width);
    QFETCH(int, button);
    const auto lefts = DrillLayouts::WordMemoryButtonLefts(width, button);
    QTEST(lefts[0], "forgot");
    QTEST(lefts[1], "remember");
    QTEST(lefts[2], "back");
}

void TestDrillLayouts::letterCompletion_data() {
    QTest::addColumn<QSize>("panel");
    QTest::addColumn<QSize>("row");
    QTest::addColumn<QRect>("keyboard");
    QTest::addColumn<QRect>("rowRect");
    QTest::addColumn<QRect>("read");
    // Keyboard 800 x 130, bottom band 60, read button 64 x 64.
    QTest::newRow("roomy") << QSize(1084, 620) << QSize(436, 154) << QRect(142, 400, 800, 130)
                           << QRect(324, 158, 436, 154) << QRect(240, 203, 64, 64);
    // (200 - 154 - 70) / 2 + 70 = 58, and 58 + 154 > 200: the row sits on the keyboard.
    QTest::newRow("row pushed up by keyboard")
        << QSize(900, 420) << QSize(436, 154) << QRect(50, 200, 800, 130)
        << QRect(232, 46, 436, 154) << QRect(148, 91, 64, 64);
}

// Roomy trace: keyboard centred, (1084 - 800) / 2 = 142, its top 30 above the bottom band, 620 -
// 60 - 130 - 30 = 400; row top (400 - 154 - 70) / 2 + 70 = 158; read button 20 left of the row,
// 324 - 20 - 64 = 240, centred on it, 158 + 45 = 203. In the second row the row ends at the
// keyboard top, 200 - 154 = 46, and the read button keeps the same offsets, 148 and 91.
void TestDrillLayouts::letterCompletion() {
    QFETCH(QSize, panel);
    QFETCH(QSize, row);
    const auto rects =
        DrillLayouts::LetterCompletion(panel, 60, QSize(800, 130), row, QSize(64, 64));
    QTEST(rects.keyboard, "keyboard");
    QTEST(rects.row, "rowRect");
    QTEST(rects.readButton, "read");
}

void TestDrillLayouts::dictationChoice_data() {
    QTest::addColumn<QSize>("panel");
    QTest::addColumn<QRect>("paper");
    QTest::addColumn<QRect>("typing");
    QTest::addColumn<QRect>("list");
    QTest::addColumn<QRect>("label");
    // Buttons centred across, paper 20 below the middle and typing 30 below paper: 310 + 20 = 330,
    // 330 + 60 + 30 = 420; the list 5 from the right and 8 from the top, 1084 - 100 - 5 = 979; its
    // label 77 left of it, centred on its height, 8 + 3 = 11.
    QTest::newRow("1084 x 620") << QSize(1084, 620) << QRect(392, 330, 300, 60)
                                << QRect(392, 420, 300, 60) << QRect(979, 8, 100, 30)
                                << QRect(902, 11, 80, 24);
    // Odd halves truncate: 501 / 2 = 250 gives 270, and (801 - 300) / 2 gives 250.
    QTest::newRow("odd sizes") << QSize(801, 501) << QRect(250, 270, 300, 60)
                               << QRect(250, 360, 300, 60) << QRect(696, 8, 100, 30)
                               << QRect(619, 11, 80, 24);
}

void TestDrillLayouts::dictationChoice() {
    QFETCH(QSize, panel);
    const auto rects =
        DrillLayouts::DictationChoice(panel, QSize(300, 60), QSize(100, 30), QSize(80, 24));
    QTEST(rects.paperButton, "paper");
    QTEST(rects.typingButton, "typing");
    QTEST(rects.intervalList, "list");
    QTEST(rects.intervalLabel, "label");
}

void TestDrillLayouts::dictationView_data() {
    QTest::addColumn<QSize>("view");
    QTest::addColumn<bool>("typing");
    QTest::addColumn<QRect>("replay");
    QTest::addColumn<QRect>("next");
    QTest::addColumn<QRect>("typingPanel");
    // Replay 150 x 150, next 200 x 54, typing panel 620 x 120, progress 22, state 30.
    QTest::newRow("paper") << QSize(1084, 620) << false << QRect(467, 209, 150, 150)
                           << QRect(442, 379, 200, 54) << QRect();
    // Each item is centred across, (1084 - 150) / 2 = 467; next sits 20 below replay, 106 + 150 +
    // 20 = 276, and the typing panel 20 below next, 276 + 54 + 20 = 350. Paper expects an empty
    // typing rect.
    QTest::newRow("typing") << QSize(1084, 620) << true << QRect(467, 106, 150, 150)
                            << QRect(442, 276, 200, 54) << QRect(232, 350, 620, 120);
    // The same stack at 901 x 561, with halves truncated: (901 - 150) / 2 = 375.
    QTest::newRow("typing, odd") << QSize(901, 561) << true << QRect(375, 76, 150, 150)
                                 << QRect(350, 246, 200, 54) << QRect(140, 320, 620, 120);
}

void TestDrillLayouts::dictationView() {
    QFETCH(QSize, view);
    QFETCH(bool, typing);
    const auto rects = DrillLayouts::DictationView(view, typing, QSize(150, 150), QSize(200, 54),
                                                   QSize(620, 120), 22, 30);
    QTEST(rects.replay, "replay");
    QTEST(rects.next, "next");
    QTEST(rects.typing, "typingPanel");
}

void TestDrillLayouts::windowSizes_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("list");
    QTest::addColumn<QSize>("keyPoints");
    // The list takes 7/9 of the screen and the key points 4/5, truncated: 1366 x 7 / 9 = 1062.4
    // gives 1062, and 768 x 4 / 5 = 614.4 gives 614.
    QTest::newRow("1366 x 768") << QSize(1366, 768) << QSize(1062, 597) << QSize(1092, 614);
    QTest::newRow("1920 x 1080") << QSize(1920, 1080) << QSize(1493, 840) << QSize(1536, 864);
}

void TestDrillLayouts::windowSizes() {
    QFETCH(QSize, screen);
    QTEST(DrillLayouts::DictationListSize(screen), "list");
    QTEST(DrillLayouts::KeyPointsSize(screen), "keyPoints");
}

void TestDrillLayouts::wordMemoryBand_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QList<QRect>>("buttons");
    // Option 200 x 24 (ends at 219), buttons 150 x 46.
    QTest::newRow("the rule, 1080 wide")
        << 1080 << 72
        << QList<QRect>{QRect(271, 13, 150, 46), QRect(465, 13, 150, 46), QRect(659, 13, 150, 46)};
    // The rule's first button (100) would cover the option: right of it, in 738 - 8 - 244.
    QTest::newRow("beside the option, 738 wide")
        << 738 << 72
        << QList<QRect>{QRect(250, 13, 150, 46), QRect(412, 13, 150, 46), QRect(574, 13, 150, 46)};
    // No room beside it for buttons of 96: a second row, the buttons 174 apart.
    QTest::newRow("two rows, 514 wide")
        << 514 << 112
        << QList<QRect>{QRect(8, 53, 150, 46), QRect(182, 53, 150, 46), QRect(356, 53, 150, 46)};
}

// Buttons sit centred in a 72 band, (72 - 46) / 2 = 13. At 1080 they are 194 apart, as in
// wordMemoryButtons. At 738 the room from 244 to 730 holds three buttons 12 apart, (486 - 474) / 2
// = 6, so the first is at 250. At 514 a 112 band puts them at 53, spread from 8 to 506: 3 x 150 +
// 2 x 24 = 498.
void TestDrillLayouts::wordMemoryBand() {
    QFETCH(int, width);
    QFETCH(QList<QRect>, buttons);
    const auto band = DrillLayouts::WordMemoryBand(width, QSize(200, 24), QSize(150, 46));
    QTEST(band.height, "height");
    for (int i = 0; i < 3; ++i)
        QCOMPARE(band.buttons[i], buttons[i]);
}

void TestDrillLayouts::wordMemoryBandKeepsApart_data() {
    QTest::addColumn<QSize>("area");
    addAreaRows();
}

void TestDrillLayouts::wordMemoryBandKeepsApart() {
    QFETCH(QSize, area);
    // The option as wide as "将没记住的单词加入生词本" at 12 points.
    const auto band = DrillLayouts::WordMemoryBand(area.width(), QSize(290, 26), QSize(150, 46));
    const QRect whole(0, 0, area.width(), band.height);
    QVERIFY(inside(band.option, whole));
    for (int i = 0; i < 3; ++i) {
        QVERIFY2(inside(band.buttons[i], whole), qPrintable(QString::number(i)));
        QVERIFY(!band.buttons[i].intersects(band.option));
        QVERIFY(band.buttons[i].width() >= 60);
        if (i > 0)
            QVERIFY(band.buttons[i].left() > band.buttons[i - 1].right());
    }
}

void TestDrillLayouts::wordMemoryRestTop_data() {
    QTest::addColumn<int>("panel");
    QTest::addColumn<int>("label");
    QTest::addColumn<int>("top");
    // The rule centres the label 60 above the middle: 310 - 85 - 60 = 165.
    QTest::newRow("the rule") << 620 << 170 << 620 / 2 - 85 - 60;
    // A three-line phrase would rise into the top band (63): it stays below it.
    QTest::newRow("tall word stays below the top band") << 620 << 420 << 67;
    // A word taller than the room between the bands keeps its top clear.
    QTest::newRow("taller than the room") << 440 << 400 << 67;
}

void TestDrillLayouts::wordMemoryRestTop() {
    QFETCH(int, panel);
    QFETCH(int, label);
    // The rule would give 310 - 210 - 60 = 40 for the tall word and 220 - 200 - 60 = -40 for the
    // taller one; both come out at 67, 4 below the top band of 63.
    QTEST(DrillLayouts::WordMemoryRestTop(panel, label, 63, 72), "top");
}

void TestDrillLayouts::flowBand_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QList<QRect>>("items");
    const QList<QSize> sizes = {QSize(260, 24), QSize(150, 24), QSize(120, 46)};
    // Rows are 60 high with items centred in them, 18 for height 24 and 7 for 46; items start 20
    // in and 30 apart, 20 + 260 + 30 = 310, and the last is set 20 from the right, 1080 - 20 - 120
    // = 940.
    QTest::newRow("one row") << 1080 << 60
                             << QList<QRect>{QRect(20, 18, 260, 24), QRect(310, 18, 150, 24),
                                             QRect(940, 7, 120, 46)};
    // 20 + 260 + 30 + 150 = 460 fits in 600, but "返回" at 460 would meet the second: next row.
    QTest::newRow("back on a row of its own")
        << 590 << 120
        << QList<QRect>{QRect(20, 18, 260, 24), QRect(310, 18, 150, 24), QRect(450, 67, 120, 46)};
    // At 300 each item takes a row at 0, 60 and 120, so tops 18, 78 and 127 and height 180; the
    // last stays right-aligned, 300 - 20 - 120 = 160.
    QTest::newRow("every item a row")
        << 300 << 180
        << QList<QRect>{QRect(20, 18, 260, 24), QRect(20, 78, 150, 24), QRect(160, 127, 120, 46)};
}

// Only width is fetched; QTEST reads height and items from the current row by column name.
void TestDrillLayouts::flowBand() {
    QFETCH(int, width);
    const auto band =
        DrillLayouts::FlowBand(width, {QSize(260, 24), QSize(150, 24), QSize(120, 46)}, 30, 60);
    QTEST(band.height, "height");
    QTEST(band.items, "items");
}

void TestDrillLayouts::listeningRule_data() {
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QRect>("prompt");
    QTest::addColumn<QRect>("first");
    // 1080 x 700: the rule's places (gap 115, step -90, lift -380) keep everything apart.
    QTest::newRow("1080 x 700") << QSize(1080, 700) << QRect(220, 67, 640, 140)
                                << QRect(280, 249, 520, 66);
}

// Prompt centred across, (1080 - 640) / 2 = 220, 4 below the top band, 67; options centred, (1080
// - 520) / 2 = 280, the last with its bottom 115 above the area's bottom, 519, each 90 above the
// next, so the first at 519 - 3 x 90 = 249.
void TestDrillLayouts::listeningRule() {
    QFETCH(QSize, area);
    const auto rects = DrillLayouts::Listening(area, QSize(640, 140), QSize(520, 66), 63, 72, 300);
    QTEST(rects.prompt, "prompt");
    QTEST(rects.options[0], "first");
    QCOMPARE(rects.options[3].top(), 700 - 115 - 66);
    // 220 + 640 + 10 = 870, and 870 + 210 reaches the area's width of 1080.
    QCOMPARE(rects.picture, QRect(870, 56, 210, 210)); // the room right of the prompt
}

void TestDrillLayouts::listeningKeepsApart_data() {
    QTest::addColumn<QSize>("area");
    addAreaRows();
    QTest::newRow("1080 x 900") << QSize(1080, 900);
}

void TestDrillLayouts::listeningKeepsApart() {
    QFETCH(QSize, area);
    const int bottomBand = 72;
    const auto rects =
        DrillLayouts::Listening(area, QSize(640, 140), QSize(520, 66), 63, bottomBand, 300);
    // The room between the bands: for 1080 x 600 the rows 63 to 527.
    const QRect between(0, 63, area.width(), area.height() - 63 - bottomBand);
    QVERIFY2(inside(rects.prompt, between), qPrintable(QStringLiteral("prompt %1,%2 %3x%4")
                                                           .arg(rects.prompt.x())
                                                           .arg(rects.prompt.y())
                                                           .arg(rects.prompt.width())
                                                           .arg(rects.prompt.height())));
    QVERIFY(rects.prompt.height() >= 40);
    for (int i = 0; i < 4; ++i) {
        QVERIFY2(inside(rects.options[i], between), qPrintable(QString::number(i)));
        QVERIFY(!rects.options[i].intersects(rects.prompt));
        QVERIFY(rects.options[i].height() >= 24);
        if (i > 0)
            QVERIFY(rects.options[i].top() > rects.options[i - 1].bottom());
    }
    QVERIFY(rects.picture.left() >= 0);
    QVERIFY(rects.picture.right() < area.width());
}

void TestDrillLayouts::listeningPromptInsideItsFrame_data() {
    QTest::addColumn<QSize>("area");
    addAreaRows();
    // 300 high leaves only 300 - 63 - 72 = 165 between the bands.
    QTest::newRow("a very low area") << QSize(514, 300);
}

// The prompt's text room keeps its corners inside the round frame at every area size, and
// keeps most of the frame.
void TestDrillLayouts::listeningPromptInsideItsFrame() {
    QFETCH(QSize, area);
    const QRect frame =
        DrillLayouts::Listening(area, QSize(640, 140), QSize(520, 66), 63, 72, 300).prompt;
    const QRect text = DrillLayouts::ListeningPromptText(frame);
    // Corners are taken at left plus width and top plus height, the outer edges of the text rect,
    // the same way insideRoundedBorder measures the frame.
    const QPointF corners[] = {QPointF(text.left(), text.top()),
                               QPointF(text.left() + text.width(), text.top()),
                               QPointF(text.left(), text.top() + text.height()),
                               QPointF(text.left() + text.width(), text.top() + text.height())};
    for (const QPointF &corner : corners)
        QVERIFY2(insideRoundedBorder(corner, frame, DrillLayouts::PromptFrameRadius,
                                     DrillLayouts::PromptFrameBorder),
                 qPrintable(QStringLiteral("%1,%2 in %3x%4")
                                .arg(corner.x())
                                .arg(corner.y())
                                .arg(frame.width())
                                .arg(frame.height())));
    // Keeps the text room from shrinking: at least the width less both corner radii and half the
    // height.
    QVERIFY(text.width() >= frame.width() - 2 * DrillLayouts::PromptFrameRadius);
    QVERIFY(text.height() >= frame.height() / 2);
}

void TestDrillLayouts::keyboard_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QSize>("size");
    // 824 = 64 + 110 + 13 x 50; at 1080 the room of 1060 is wider, so the keyboard stays full
    // size.
    QTest::newRow("full size") << 1080 << QSize(824, 132);
    // Room 718: "判断对错" 110 x 718 / 824 = 95, keys (718 - 64 - 95) / 13 = 43.
    QTest::newRow("1024 x 600") << 738 << QSize(718, 132);
    // Room 494: side 65, keys (494 - 64 - 65) / 13 = 28.
    QTest::newRow("800 x 600") << 514 << QSize(493, 132);
    // Room 654: side 110 x 654 / 824 = 87, keys (654 - 64 - 87) / 13 = 38, width 64 + 87 + 13 x 38
    // = 645.
    QTest::newRow("scale 2") << 674 << QSize(645, 132);
}

void TestDrillLayouts::keyboard() {
    QFETCH(int, width);
    const auto rects = DrillLayouts::Keyboard(width);
    QTEST(rects.size, "size");
    QVERIFY(rects.size.width() <= width);
    const QRect whole(QPoint(0, 0), rects.size);
    for (int i = 0; i < 26; ++i) {
        QVERIFY(inside(rects.letters[i], whole));
        QVERIFY(!rects.letters[i].intersects(rects.clear));
        QVERIFY(!rects.letters[i].intersects(rects.judge));
        if (i % 13 > 0)
            QVERIFY(rects.letters[i].left() > rects.letters[i - 1].right());
    }
    // Letters form two rows of 13; bottom() is the last pixel row, so the second row starts 4
    // pixels below the first.
    QCOMPARE(rects.letters[13].top(), rects.letters[0].bottom() + 1 + 4);
    QVERIFY(inside(rects.clear, whole));
    QVERIFY(inside(rects.judge, whole));
    QVERIFY(!rects.clear.intersects(rects.judge));
    // A 30-high caption strip spans the keyboard's full width at its top.
    QCOMPARE(rects.caption, QRect(0, 0, rects.size.width(), 30));
}

void TestDrillLayouts::letterCells_data() {
    QTest::addColumn<int>("characters");
    QTest::addColumn<QSize>("room");
    QTest::addColumn<QSize>("cell");
    QTest::addColumn<int>("points");
    QTest::newRow("8 letters, roomy") << 8 << QSize(900, 300) << QSize(85, 144) << 80;
    // 32 characters need 32 x 39 + 1 = 1,249 pixels: in 832 they get (831 / 32) - 1 = 24.
    QTest::newRow("32 characters in 832") << 32 << QSize(832, 300) << QSize(24, 37) << 17;
    // 15 characters (53 x 89) in a low room of 70: cells (60 x 53 / 89) = 35 wide.
    QTest::newRow("Good afternoon! in a low room") << 15 << QSize(900, 70) << QSize(35, 58) << 31;
    // 8 x (42 + 1) + 1 = 345 fits in 346, and 71 + 10 fits in 200.
    QTest::newRow("8 letters at 800 x 600") << 8 << QSize(346, 200) << QSize(42, 71) << 39;
}

void TestDrillLayouts::letterCells() {
    QFETCH(int, characters);
    QFETCH(QSize, room);
    const LetterCellSize size = DrillLayouts::LetterCellsFitting(characters, room);
    QTEST(size.size, "cell");
    QTEST(size.fontPoints, "points");
    // Cells have a one-pixel line between and around them, and 10 pixels of the room's height stay
    // spare.
    QVERIFY(characters * (size.size.width() + 1) + 1 <= room.width());
    QVERIFY(size.size.height() + 10 <= room.height());
}

void TestDrillLayouts::letterRowBelowTopBand() {
    // A row too tall for the space above the keyboard keeps clear of the top band (50).
    const auto rects = DrillLayouts::LetterCompletion(QSize(674, 380), 60, QSize(650, 132),
                                                      QSize(400, 154), QSize(64, 64), 50);
    // By the numbers of letterCompletion the keyboard top is 380 - 60 - 132 - 30 = 158, so a row
    // ending there would start at 4, inside the band; it starts 2 below the band instead.
    QCOMPARE(rects.row.top(), 52);
}

void TestDrillLayouts::letterReadButtonAboveInNarrowPanel() {
    // 800 x 600 with a bottom band of two rows: a 32-character row takes the whole width, the
    // read button stands above its left end and the picture inside the panel.
    const auto rects = DrillLayouts::LetterCompletion(QSize(514, 465), 120, QSize(493, 132),
                                                      QSize(498, 40), QSize(64, 64), 50, 96);
    // 465 - 120 - 132 - 30 = 183: the keyboard keeps its 30 above the two-row bottom band.
    QCOMPARE(rects.keyboard.top(), 183);
    // The row spans the width less 8 on each side, 514 - 16 = 498; the read button moves to x 8, 2
    // below the top band of 50.
    QCOMPARE(rects.row, QRect(8, 122, 498, 40));
    QCOMPARE(rects.readButton, QRect(8, 52, 64, 64));
    QCOMPARE(rects.picture, QRect(418, 122, 96, 96)); // the old rule; the panel uses the one below
    QCOMPARE(DrillLayouts::LetterRowRoom(QSize(514, 465), 50, 183, 64, 96, false, 64),
             QSize(498, 59));
    QCOMPARE(DrillLayouts::LetterRowRoom(QSize(1080, 600), 50, 300, 64, 96), QSize(832, 246));
}

void TestDrillLayouts::letterLongPhraseWraps_data() {
    QTest::addColumn<QSize>("panel");
    QTest::addColumn<int>("band"); // the bottom band's height at that width
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("rows");
    const QString phrase = QStringLiteral("Many students like to read English books at school");
    const QString sentence = QStringLiteral("Excuse me, where is the library?");
    // Module areas of the main window; scale 2 is a 1920 x 1080 screen at twice the size.
    QTest::newRow("1366 x 768, a word")
        << QSize(1080, 620) << 60 << QStringLiteral("elephant") << 1;
    QTest::newRow("1366 x 768, 32 characters") << QSize(1080, 620) << 60 << sentence << 1;
    // The phrase has 50 characters and the sentence 32, spaces included.
    QTest::newRow("1366 x 768, 50 characters") << QSize(1080, 620) << 60 << phrase << 3;
    QTest::newRow("1024 x 600, 50 characters") << QSize(738, 465) << 60 << phrase << 4;
    QTest::newRow("800 x 600, a word") << QSize(514, 465) << 120 << QStringLiteral("elephant") << 1;
    QTest::newRow("800 x 600, 32 characters") << QSize(514, 465) << 120 << sentence << 3;
    QTest::newRow("800 x 600, 50 characters") << QSize(514, 465) << 120 << phrase << 4;
    QTest::newRow("scale 2, 50 characters") << QSize(674, 392) << 60 << phrase << 3;
}

void TestDrillLayouts::letterLongPhraseWraps() {
    QFETCH(QSize, panel);
    QFETCH(int, band);
    QFETCH(QString, word);
    // The keyboard size comes from Keyboard at the panel's width, so the row's room matches the
    // keyboard the panel would show.
    const QSize keyboard = DrillLayouts::Keyboard(panel.width()).size;
    const auto rects =
        DrillLayouts::LetterCompletionLayout(panel, band, keyboard, word, QSize(64, 64), 50, 96);
    QTEST(rects.grid.rows, "rows");
    // One cell per character, spaces included.
    QCOMPARE(rects.grid.cells.size(), word.size());
    // Readable cells: at least 16 pixels wide.
    QVERIFY2(rects.grid.cell.size.width() >= 16,
             qPrintable(QString::number(rects.grid.cell.size.width())));
    const QRect whole(QPoint(0, 0), panel);
    QVERIFY(inside(rects.row, whole));
    QVERIFY(rects.row.top() > 50);
    QVERIFY(!rects.row.intersects(rects.keyboard));
    QVERIFY(!rects.row.intersects(rects.readButton));
    QVERIFY(inside(rects.picture, whole));
    QVERIFY(rects.picture.width() >= 48);
    for (int i = 0; i < rects.grid.cells.size(); ++i) {
        const QRect cell = rects.grid.cells[i].translated(rects.row.topLeft());
        QVERIFY(inside(cell, rects.row));
        // The judgement picture covers no letter.
        QVERIFY2(!cell.intersects(rects.picture), qPrintable(QString::number(i)));
        // A word is never split between two rows.
        if (i > 0 && word.at(i - 1) != u' ')
            QCOMPARE(rects.grid.cells[i].top(), rects.grid.cells[i - 1].top());
    }
}

QTEST_MAIN(TestDrillLayouts)
#include "tst_drilllayouts.moc"
