/*
 * Checks the geometry and sizing rules for the module screens against fixed tables. These cover
 * tile widths by area width, where the four practice tiles and two lesson tiles go, the eight
 * frame pieces drawn round a tile, where the no-words notice goes, and how the toolbar picks a
 * button width, caption point size and icon size. Each _data function fills rows that QFETCH reads
 * in the matching slot. Nothing here needs a window, so the file runs under QTEST_GUILESS_MAIN.
 */
#include "app/ModuleLayout.h"
#include "app/ToolbarFit.h"

#include <QTest>

using namespace ModuleLayout;

class TestModuleLayout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void practiceTileWidth_data();
    void practiceTileWidth();
    void practiceTiles_data();
    void practiceTiles();
    void practiceTilesNarrow_data();
    void practiceTilesNarrow();
    void lessonTiles_data();
    void lessonTiles();
    void tileFrame_data();
    void tileFrame();
    void noWordsNotice_data();
    void noWordsNotice();
    void toolbarFit_data();
    void toolbarFit();
};

// Rows sit on both sides of each step: 160 below 900, 200 from 900, 240 from 1100 and 290 from
// 1500.
void TestModuleLayout::practiceTileWidth_data() {
    QTest::addColumn<int>("areaWidth");
    QTest::addColumn<int>("tileWidth");
    QTest::newRow("narrow") << 600 << 160;
    QTest::newRow("just below 900") << 899 << 160;
    QTest::newRow("900") << 900 << 200;
    QTest::newRow("1000") << 1000 << 200;
    QTest::newRow("1099") << 1099 << 200;
    QTest::newRow("1100") << 1100 << 240;
    QTest::newRow("1499") << 1499 << 240;
    QTest::newRow("1500") << 1500 << 290;
    QTest::newRow("wide") << 2400 << 290;
}

void TestModuleLayout::practiceTileWidth() {
    QFETCH(int, areaWidth);
    QFETCH(int, tileWidth);
    QCOMPARE(PracticeTileWidth(areaWidth), tileWidth);
}

// The first left adds W/20, truncated: 50, 75 and 40 in the rows below. For 1500 x 800 the top is
// (800 - 340)/2 = 230.
void TestModuleLayout::practiceTiles_data() {
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QList<int>>("lefts");
    QTest::addColumn<int>("top");
    // W = 1000: step 9W/40 = 225, first (225 - 200)/2 + 50 = 62; height 250 -> top (700-250)/2.
    QTest::newRow("1000 x 700") << QSize(1000, 700) << QList<int>{62, 287, 512, 737} << 225;
    // W = 1500: step 337 (337.5 truncated), first (337 - 290)/2 + 75 = 98; height 340.
    QTest::newRow("1500 x 800") << QSize(1500, 800) << QList<int>{98, 435, 772, 1109} << 230;
    // W = 801: step 180, first (180 - 160)/2 + 40 = 50; height 210, (501-210)/2 = 145.
    QTest::newRow("801 x 501 truncates") << QSize(801, 501) << QList<int>{50, 230, 410, 590} << 145;
}

// Width and height are checked against PracticeTileWidth and PracticeTileHeight themselves, so the
// table fixes only positions.
void TestModuleLayout::practiceTiles() {
    QFETCH(QSize, area);
    QFETCH(QList<int>, lefts);
    QFETCH(int, top);
    const auto tiles = PracticeTiles(area);
    const int width = PracticeTileWidth(area.width());
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(tiles[i].left(), lefts[i]);
        QCOMPARE(tiles[i].top(), top);
        QCOMPARE(tiles[i].width(), width);
        QCOMPARE(tiles[i].height(), PracticeTileHeight(width));
    }
}

// These areas are too small for fixed positions, so only properties are checked: each tile lies
// inside the area, keeps the height rule, is at least 60 wide and sits at least 10 from its
// neighbour.
void TestModuleLayout::practiceTilesNarrow_data() {
    QTest::addColumn<QSize>("area");
    QTest::newRow("800 x 600") << QSize(514, 465);
    QTest::newRow("1024 x 600") << QSize(738, 465);
    QTest::newRow("scale 2") << QSize(674, 380);
    QTest::newRow("narrowest") << QSize(314, 300);
}

void TestModuleLayout::practiceTilesNarrow() {
    QFETCH(QSize, area);
    const auto tiles = PracticeTiles(area);
    const QRect whole(QPoint(0, 0), area);
    for (int i = 0; i < 4; ++i) {
        QVERIFY2(whole.contains(tiles[i]), qPrintable(QString::number(i)));
        QCOMPARE(tiles[i].height(), PracticeTileHeight(tiles[i].width()));
        QVERIFY(tiles[i].width() >= 60);
        // right() is left + width - 1, so right() + 1 is the first column past the tile. A tile
        // ending at 100 needs the next one to start at 111 or later.
        if (i > 0)
            QVERIFY2(tiles[i].left() >= tiles[i - 1].right() + 1 + 10,
                     qPrintable(QString::number(i)));
    }
}

// Heights follow the 320:257 proportion, truncated: 285 wide gives 228. The top is the leftover
// height halved: (650 - 257)/2 = 196. Below 800 the three gaps are equal: (799 - 640)/3 = 53, so
// the lefts are 53 and 53 + 320 + 53 = 426.
void TestModuleLayout::lessonTiles_data() {
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QRect>("first");
    QTest::addColumn<QRect>("second");
    QTest::newRow("1084 x 650") << QSize(1084, 650) << QRect(113, 196, 320, 257)
                                << QRect(650, 196, 320, 257);
    QTest::newRow("odd sizes truncate")
        << QSize(1003, 600) << QRect(81, 171, 320, 257) << QRect(601, 171, 320, 257);
    QTest::newRow("800 keeps the rule")
        << QSize(800, 600) << QRect(0, 171, 320, 257) << QRect(480, 171, 320, 257);
    QTest::newRow("799 spaces them evenly")
        << QSize(799, 600) << QRect(53, 171, 320, 257) << QRect(426, 171, 320, 257);
    QTest::newRow("600 shrinks them")
        << QSize(600, 600) << QRect(10, 186, 285, 228) << QRect(305, 186, 285, 228);
    QTest::newRow("low area shrinks them to its height")
        << QSize(600, 200) << QRect(34, 0, 249, 199) << QRect(317, 0, 249, 199);
}

void TestModuleLayout::lessonTiles() {
    QFETCH(QSize, area);
    QFETCH(QRect, first);
    QFETCH(QRect, second);
    const auto tiles = LessonTiles(area);
    QCOMPARE(tiles[0], first);
    QCOMPARE(tiles[1], second);
    // Whatever the width, both tiles stay inside the area and apart.
    if (area.width() < 800) {
        const QRect inside(QPoint(0, 0), area);
        QVERIFY(inside.contains(tiles[0]));
        QVERIFY(inside.contains(tiles[1]));
        QVERIFY(!tiles[0].intersects(tiles[1]));
    }
}

void TestModuleLayout::tileFrame_data() {
    QTest::addColumn<QRect>("tile");
    QTest::newRow("practice tile") << QRect(62, 225, 200, 250);
    QTest::newRow("lesson tile") << QRect(113, 196, 320, 257);
}

// Every piece is 14 pixels thick and starts 10 outside the tile, reaching 4 inside it. For the
// practice tile, LeftTop is (52, 215, 14, 14). BotRow and RightCol are checked by position and
// length only, RightBot by position only.
void TestModuleLayout::tileFrame() {
    QFETCH(QRect, tile);
    const auto f = TileFrame(tile);
    const int l = tile.left(), t = tile.top(), w = tile.width(), h = tile.height();
    QCOMPARE(f[LeftTop], QRect(l - 10, t - 10, 14, 14));
    QCOMPARE(f[TopRow], QRect(l + 4, t - 10, w - 8, 14));
    QCOMPARE(f[RightTop], QRect(l + w - 4, t - 10, 14, 14));
    QCOMPARE(f[LeftCol], QRect(l - 10, t + 4, 14, h - 8));
    QCOMPARE(f[LeftBot], QRect(l - 10, t + h - 4, 14, 14));
    QCOMPARE(f[BotRow].topLeft(), QPoint(l + 4, t + h));
    QCOMPARE(f[BotRow].width(), w - 8);
    QCOMPARE(f[RightBot].topLeft(), QPoint(l + w - 4, t + h - 4));
    QCOMPARE(f[RightCol].topLeft(), QPoint(l + w, t + 4));
    QCOMPARE(f[RightCol].height(), h - 8);
    // The pieces close around the tile with the same 10-pixel margin on every side.
    QRect outline;
    for (const QRect &piece : f)
        outline |= piece;
    QCOMPARE(outline, tile.adjusted(-10, -10, 10, 10));
}

// The picture and label sit in a row 20 pixels apart, centred across the area: (1000 - (96 + 20 +
// 400))/2 = 242, and the label starts at 242 + 96 + 20 = 358. The picture is centred down the
// area, (401 - 96)/2 = 152 after truncation. The label's top matches the picture's rather than
// being centred itself.
void TestModuleLayout::noWordsNotice_data() {
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("label");
    QTest::addColumn<QRect>("pictureRect");
    QTest::addColumn<QRect>("labelRect");
    QTest::newRow("wide") << QSize(1000, 600) << QSize(96, 96) << QSize(400, 96)
                          << QRect(242, 252, 96, 96) << QRect(358, 252, 400, 96);
    QTest::newRow("odd") << QSize(701, 401) << QSize(96, 96) << QSize(300, 40)
                         << QRect(142, 152, 96, 96) << QRect(258, 152, 300, 40);
}

void TestModuleLayout::noWordsNotice() {
    QFETCH(QSize, area);
    QFETCH(QSize, picture);
    QFETCH(QSize, label);
    QFETCH(QRect, pictureRect);
    QFETCH(QRect, labelRect);
    const auto rects = NoWordsNotice(area, picture, label);
    QCOMPARE(rects.picture, pictureRect);
    QCOMPARE(rects.label, labelRect);
}

// The share per button is the available width divided by the 9 passed to Fit: 1071/9 = 119, 560/9
// = 62. In these rows a point size fits when the share is at least its caption plus 6: 71 holds 65
// at 10 points, while 70 does not and drops to 9. When even 7 points fail, the width becomes 48 +
// 6 = 54, above the share. With short captions the icon shrinks to the share less 6: 40 - 6 = 34.
void TestModuleLayout::toolbarFit_data() {
    QTest::addColumn<int>("available");
    QTest::addColumn<QList<int>>("captions"); // the widest caption at 10, 9, 8 and 7 points
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<int>("icon");
    // How many caption sizes had to be measured (each costs a font load at start-up).
    QTest::addColumn<int>("measured");
    const QList<int> five = {65, 60, 55, 48}; // five Chinese characters
    QTest::newRow("room for the full size") << 1071 << five << 119 << 10 << 44 << 0;
    QTest::newRow("one pixel short narrows") << 1070 << five << 118 << 10 << 44 << 1;
    QTest::newRow("share still holds 10-point captions") << 639 << five << 71 << 10 << 44 << 1;
    QTest::newRow("9-point captions") << 630 << five << 70 << 9 << 44 << 2;
    QTest::newRow("8-point captions") << 560 << five << 62 << 8 << 44 << 3;
    QTest::newRow("7-point captions") << 500 << five << 55 << 7 << 44 << 4;
    QTest::newRow("too narrow: buttons keep what 7 points need")
        << 400 << five << 54 << 7 << 44 << 4;
    QTest::newRow("short captions: icons shrink to the share")
        << 360 << QList<int>{28, 26, 24, 22} << 40 << 10 << 34 << 1;
}

void TestModuleLayout::toolbarFit() {
    QFETCH(int, available);
    QFETCH(QList<int>, captions);
    QFETCH(int, width);
    QFETCH(int, pointSize);
    QFETCH(int, icon);
    QFETCH(int, measured);
    QList<std::size_t> asked;
    // Each size index (0 for 10 points through 3 for 7) is recorded the first time Fit asks for
    // its caption width. Repeated asks are not counted.
    const ToolbarFit fit = ToolbarFitting::Fit(available, 9, [&](std::size_t sizeIndex) {
        if (!asked.contains(sizeIndex))
            asked.append(sizeIndex);
        return captions[int(sizeIndex)];
    });
    QCOMPARE(fit.buttonWidth, width);
    QCOMPARE(fit.pointSize, pointSize);
    QCOMPARE(fit.iconSize, icon);
    QCOMPARE(asked.size(), measured);
    for (int i = 0; i < asked.size(); ++i)
        QCOMPARE(asked[i], std::size_t(i)); // largest size first, none skipped
}

QTEST_GUILESS_MAIN(TestModuleLayout)
#include "tst_modulelayout.moc"
