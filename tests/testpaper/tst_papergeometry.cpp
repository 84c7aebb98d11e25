// Layout rules of the paper sheet as plain functions on sizes.
#include "testpaper/PaperFile.h"
#include "testpaper/PaperGeometry.h"

#include <QTest>

using namespace PaperGeometry;
using namespace Qt::StringLiterals;

namespace {
QStringList list(std::initializer_list<const char *> items) {
    QStringList texts;
    for (const char *item : items)
        texts.append(QString::fromUtf8(item));
    return texts;
}
} // namespace

class TestPaperGeometry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void titleRule_data();
    void titleRule();
    void optionWidth_data();
    void optionWidth();
    void longestOption_data();
    void longestOption();
    void choiceGrid_data();
    void choiceGrid();
    void matchingPanel_data();
    void matchingPanel();
    void picturePlacement_data();
    void picturePlacement();
};

void TestPaperGeometry::titleRule_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("wraps");
    QTest::addColumn<bool>("centred");
    QTest::addColumn<bool>("pullsUp");
    // Paper width 1000.
    QTest::newRow("1 bracket blanks") << 1 << 960 << true << false << false;
    QTest::newRow("2 underline blanks") << 2 << 960 << true << false << false;
    QTest::newRow("3 single choice cut") << 3 << 960 << false << false << false;
    QTest::newRow("4 choice list") << 4 << 950 << true << false << true;
    QTest::newRow("5 choice row") << 5 << 960 << true << false << true;
    QTest::newRow("6 matching cut") << 6 << 950 << false << false << true;
    QTest::newRow("7 word striking cut") << 7 << 950 << false << false << true;
    QTest::newRow("8 true-false") << 8 << 960 << true << false << false;
    QTest::newRow("9 written answer") << 9 << 850 << false << false << true;
    QTest::newRow("10 passage centred") << 10 << 950 << false << true << true;
    QTest::newRow("11 open blanks") << 11 << 960 << true << false << false;
    QTest::newRow("12 open underline") << 12 << 960 << true << false << false;
    QTest::newRow("13 heading natural") << 13 << 0 << false << false << true;
    QTest::newRow("14 underlined passage") << 14 << 950 << true << false << false;
    QTest::newRow("15 filled passage") << 15 << 950 << true << false << false;
}

void TestPaperGeometry::titleRule() {
    QFETCH(int, type);
    const TitleRule rule = TitleRuleFor(type, 1000);
    QTEST(rule.width, "width");
    QTEST(rule.wraps, "wraps");
    QTEST(rule.centred, "centred");
    QTEST(rule.pullsUp, "pullsUp");
}

void TestPaperGeometry::optionWidth_data() {
    QTest::addColumn<int>("panel");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("measured");
    QTest::addColumn<int>("expected");
    QTest::newRow("short options, one column") << 1000 << 1 << 300 << 300;
    QTest::newRow("short options keep 240") << 1000 << 4 << 100 << 240;
    QTest::newRow("narrow paper: the share, not 240") << 870 << 4 << 100 << 216;
    QTest::newRow("long options take the share") << 1000 << 2 << 700 << 499;
    QTest::newRow("exactly the share") << 1000 << 2 << 499 << 499;
    QTest::newRow("four columns") << 1001 << 4 << 900 << 249;
    QTest::newRow("one column long") << 800 << 1 << 2000 << 799;
}

void TestPaperGeometry::optionWidth() {
    QFETCH(int, panel);
    QFETCH(int, columns);
    QFETCH(int, measured);
    QTEST(OptionWidth(panel, columns, measured), "expected");
}

void TestPaperGeometry::longestOption_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("expected");
    QTest::newRow("A longest") << list({"apples", "b", "c", "d"}) << u"apples"_s;
    QTest::newRow("tie A B takes B") << list({"aaa", "bbb"}) << u"bbb"_s;
    QTest::newRow("tie AB CD takes CD") << list({"aa", "b", "cc", "d"}) << u"cc"_s;
    QTest::newRow("D longest") << list({"a", "b", "c", "dddd"}) << u"dddd"_s;
    QTest::newRow("two options") << list({"yes", "no"}) << u"yes"_s;
}

void TestPaperGeometry::longestOption() {
    QFETCH(QStringList, options);
    QTEST(LongestOption(options), "expected");
}

void TestPaperGeometry::choiceGrid_data() {
    QTest::addColumn<int>("columns");
    QTest::addColumn<QList<QSize>>("cells");
    QTest::addColumn<QList<QPoint>>("corners");
    QTest::addColumn<int>("height");
    const QList<QSize> four{{300, 30}, {300, 30}, {300, 60}, {300, 30}};
    QTest::newRow("1 column stacks 10 apart")
        << 1 << four << QList<QPoint>{{0, 0}, {0, 40}, {0, 80}, {0, 150}} << 182;
    QTest::newRow("2 columns: A B then C D")
        << 2 << four << QList<QPoint>{{0, 0}, {300, 0}, {0, 40}, {300, 40}} << 102;
    QTest::newRow("3 columns: one row")
        << 3 << four << QList<QPoint>{{0, 0}, {300, 0}, {600, 0}, {900, 0}} << 62;
    QTest::newRow("4 columns: one row")
        << 4 << four << QList<QPoint>{{0, 0}, {300, 0}, {600, 0}, {900, 0}} << 62;
    QTest::newRow("above 4: every option in one row")
        << 7 << four << QList<QPoint>{{0, 0}, {300, 0}, {600, 0}, {900, 0}} << 62;
    // Picture cells: 100 px radio + picture + 3 px; the row's next cell begins after them.
    QTest::newRow("2 columns of pictures") << 2 << QList<QSize>{{183, 80}, {183, 90}, {183, 80}}
                                           << QList<QPoint>{{0, 0}, {183, 0}, {0, 100}} << 182;
    QTest::newRow("two options, 1 column")
        << 1 << QList<QSize>{{240, 30}, {240, 30}} << QList<QPoint>{{0, 0}, {0, 40}} << 72;
}

void TestPaperGeometry::choiceGrid() {
    QFETCH(int, columns);
    QFETCH(QList<QSize>, cells);
    const QList<QPoint> corners = ChoiceGrid(cells, columns);
    QTEST(corners, "corners");
    QTEST(ChoicePanelHeight(corners, cells), "height");
}

void TestPaperGeometry::matchingPanel_data() {
    QTest::addColumn<QList<QSize>>("entries");
    QTest::addColumn<QList<QRect>>("rects");
    QTest::addColumn<int>("height");
    QTest::addColumn<QRect>("clear");
    QTest::newRow("two rows") << QList<QSize>{{100, 25}, {80, 25}, {150, 25}, {60, 25}}
                              << QList<QRect>{{10, 10, 100, 25},
                                              {230, 10, 80, 25},
                                              {10, 63, 150, 25},
                                              {230, 63, 60, 25}}
                              << 108 << QRect(390, 33, 100, 42);
    // The right column's x comes from entry (1) alone, however wide (3) is.
    QTest::newRow("three rows, wide (3)")
        << QList<QSize>{{50, 25}, {80, 25}, {300, 25}, {60, 25}, {50, 25}, {70, 25}}
        << QList<QRect>{{10, 10, 50, 25},  {180, 10, 80, 25}, {10, 63, 300, 25},
                        {180, 63, 60, 25}, {10, 116, 50, 25}, {180, 116, 70, 25}}
        << 161 << QRect(340, 59, 100, 42);
    QTest::newRow("four rows") << QList<QSize>(8, QSize(40, 25))
                               << QList<QRect>{{10, 10, 40, 25},  {170, 10, 40, 25},
                                               {10, 63, 40, 25},  {170, 63, 40, 25},
                                               {10, 116, 40, 25}, {170, 116, 40, 25},
                                               {10, 169, 40, 25}, {170, 169, 40, 25}}
                               << 214 << QRect(290, 86, 100, 42);
}

void TestPaperGeometry::matchingPanel() {
    QFETCH(QList<QSize>, entries);
    const MatchingPanelLayout layout = MatchingPanel(entries);
    QTEST(layout.entries, "rects");
    QTEST(layout.height, "height");
    QTEST(layout.clearButton, "clear");
}

void TestPaperGeometry::picturePlacement_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("placement");
    QTest::addColumn<QString>("applied");
    QTest::addColumn<QRect>("picture");
    QTest::addColumn<QRect>("text");
    QTest::addColumn<int>("gap");
    // Paper width 1000, picture 200 x 100, T = 500, indent 70.
    QTest::newRow("3 left") << 3 << u"left"_s << u"left"_s << QRect(10, 500, 200, 100)
                            << QRect(220, 500, 765, 0) << 0;
    QTest::newRow("3 top") << 3 << u"top"_s << u"top"_s << QRect(70, 500, 200, 100)
                           << QRect(70, 620, -1, 0) << 0;
    QTest::newRow("3 right laid out as top")
        << 3 << u"right"_s << u"top"_s << QRect(70, 500, 200, 100) << QRect(70, 620, -1, 0) << 0;
    QTest::newRow("4 left") << 4 << u"left"_s << u"left"_s << QRect(10, 500, 200, 100)
                            << QRect(220, 500, 760, 0) << 0;
    QTest::newRow("4 right") << 4 << u"right"_s << u"right"_s << QRect(770, 500, 200, 100)
                             << QRect(70, 500, 760, 0) << 0;
    QTest::newRow("4 bottom centred, 20 below")
        << 4 << u"bottom"_s << u"bottom"_s << QRect(400, 0, 200, 100) << QRect(70, 500, 990, 0)
        << 20;
    QTest::newRow("4 top not accepted")
        << 4 << u"top"_s << u"top"_s << QRect(70, 500, 200, 100) << QRect(70, 620, -1, 0) << 0;
    QTest::newRow("6 bottom at the indent")
        << 6 << u"bottom"_s << u"bottom"_s << QRect(70, 0, 200, 100) << QRect(70, 500, 990, 0)
        << 10;
    QTest::newRow("9 top centred")
        << 9 << u"top"_s << u"top"_s << QRect(400, 500, 200, 100) << QRect(70, 620, -1, 0) << 0;
    QTest::newRow("10 top not accepted")
        << 10 << u"top"_s << u"top"_s << QRect(70, 500, 200, 100) << QRect(70, 620, -1, 0) << 0;
    QTest::newRow("1 top: stem width from its x")
        << 1 << u"top"_s << u"top"_s << QRect(70, 500, 200, 100) << QRect(70, 620, 860, 0) << 0;
    QTest::newRow("1 bottom at the indent")
        << 1 << u"bottom"_s << u"bottom"_s << QRect(70, 0, 200, 100) << QRect(70, 500, 860, 0)
        << 10;
    QTest::newRow("unknown placement")
        << 9 << u"middle"_s << u"top"_s << QRect(400, 500, 200, 100) << QRect(70, 620, -1, 0) << 0;
    QTest::newRow("7 keeps its natural width")
        << 7 << u"left"_s << u"left"_s << QRect(10, 500, 200, 100) << QRect(220, 500, -1, 0) << 0;
}

void TestPaperGeometry::picturePlacement() {
    QFETCH(int, type);
    QFETCH(QString, placement);
    const PicturePlacement placed = PlacePicture(type, placement, QSize(200, 100), 500, 1000, 70);
    QTEST(placed.placement, "applied");
    QTEST(placed.picture, "picture");
    QTEST(placed.text, "text");
    QTEST(placed.gapBelowText, "gap");
}

QTEST_GUILESS_MAIN(TestPaperGeometry)
#include "tst_papergeometry.moc"
