// Layout rules of the paper sheet as plain functions on sizes.
#include "testpaper/PaperFile.h"
#include "testpaper/PaperGeometry.h"

#include <QFontMetrics>
#include <QTest>
#include <QTextLayout>
#include <QtMath>

using namespace PaperGeometry;
using namespace Qt::StringLiterals;

namespace {
// Both the data rows and the test build their metrics and layouts from this one 19-point font, so
// the widths measured in blanksAtLineEnds_data match the text laid out in blanksAtLineEnds.
QFont blankFont() {
    QFont font;
    font.setPointSize(19);
    return font;
}

// Turns string literals into a QStringList, decoding each as UTF-8, so data rows can write option
// lists inline.
QStringList list(std::initializer_list<const char *> items) {
    QStringList texts;
    for (const char *item : items)
        texts.append(QString::fromUtf8(item));
    return texts;
}
} // namespace

// QTest runs each private slot as a test and, where a slot has a matching _data slot, runs it once
// per row added there; QFETCH and QTEST read that row's columns by name.
class TestPaperGeometry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void titleRule_data();
    void titleRule();
    void optionWidth_data();
    void optionWidth();
    void fittingChoiceColumns_data();
    void fittingChoiceColumns();
    void longestOption_data();
    void longestOption();
    void choiceGrid_data();
    void choiceGrid();
    void matchingPanel_data();
    void matchingPanel();
    void picturePlacement_data();
    void picturePlacement();
    void blanksAtLineEnds_data();
    void blanksAtLineEnds();
    void toolButtonWidth_data();
    void toolButtonWidth();
};

// One row per question type 1 to 15, each giving the title rule expected on paper 1000 wide; most
// types expect 960 or 950, and type 13 expects width 0.
void TestPaperGeometry::titleRule_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("wraps");
    QTest::addColumn<bool>("centred");
    QTest::addColumn<bool>("pullsUp");
    // Paper width 1000.
    QTest::newRow("1 bracket blanks") << 1 << 960 << true << false << false;
    QTest::newRow("2 underline blanks") << 2 << 960 << true << false << false;
    QTest::newRow("3 single choice") << 3 << 960 << true << false << false;
    QTest::newRow("4 choice list") << 4 << 950 << true << false << true;
    QTest::newRow("5 choice row") << 5 << 960 << true << false << true;
    QTest::newRow("6 matching") << 6 << 950 << true << false << true;
    QTest::newRow("7 word striking") << 7 << 950 << true << false << true;
    QTest::newRow("8 true-false") << 8 << 960 << true << false << false;
    QTest::newRow("9 written answer: the whole line") << 9 << 960 << true << false << true;
    QTest::newRow("10 passage centred") << 10 << 950 << true << true << true;
    QTest::newRow("11 open blanks") << 11 << 960 << true << false << false;
    QTest::newRow("12 open underline") << 12 << 960 << true << false << false;
    QTest::newRow("13 heading natural") << 13 << 0 << true << false << true;
    QTest::newRow("14 underlined passage") << 14 << 950 << true << false << false;
    QTest::newRow("15 filled passage") << 15 << 950 << true << false << false;
}

void TestPaperGeometry::titleRule() {
    QFETCH(int, type);
    // The paper width of 1000 passed here is the one every row's expected width is written
    // against.
    const TitleRule rule = TitleRuleFor(type, 1000);
    QTEST(rule.width, "width");
    QTEST(rule.wraps, "wraps");
    QTEST(rule.centred, "centred");
    QTEST(rule.pullsUp, "pullsUp");
}

// The rows agree with the larger of the measured width and 240, capped at panel / columns - 1. For
// example 870 / 4 = 217, less 1 gives 216, which beats 240; 1000 / 2 - 1 = 499 caps a measured
// 700; 1001 / 4 - 1 = 249.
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

// The boundary rows show how fitting is judged on a 440 panel: two options 219 wide stay in two
// columns, while 220 drops to one. Zero for the widest text keeps the columns asked for, and one
// column is never changed.
void TestPaperGeometry::fittingChoiceColumns_data() {
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("panelWidth");
    QTest::addColumn<int>("widestText");
    QTest::addColumn<int>("expected");
    // Four options; panels as wide as the papers of these windows leave them.
    QTest::newRow("1366 x 768: a row of four") << 4 << 1150 << 220 << 4;
    QTest::newRow("1024 x 600: a row of four") << 4 << 880 << 200 << 4;
    QTest::newRow("800 x 600: the row becomes two columns") << 4 << 440 << 200 << 2;
    QTest::newRow("800 x 600: long options take one column") << 4 << 440 << 300 << 1;
    QTest::newRow("two columns that fit") << 2 << 440 << 219 << 2;
    QTest::newRow("two columns become one") << 2 << 440 << 220 << 1;
    QTest::newRow("three asked, fitting, stays three") << 3 << 900 << 200 << 3;
    QTest::newRow("one column stays, however long") << 1 << 440 << 2000 << 1;
    QTest::newRow("no text options") << 4 << 440 << 0 << 4;
}

void TestPaperGeometry::fittingChoiceColumns() {
    QFETCH(int, columns);
    QFETCH(int, panelWidth);
    QFETCH(int, widestText);
    // The option count is fixed at 4 for every row, so only the asked columns, panel width and
    // widest text vary.
    QTEST(FittingChoiceColumns(columns, 4, panelWidth, widestText), "expected");
}

// Among equally long options the rows expect the later one ("aaa", "bbb" gives "bbb"), while a
// strictly longer option wins wherever it stands.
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

// Worked from the rows: cells in a row start at the running sum of widths (0, 300, 600, 900). The
// next row starts 10 below the tallest cell of the row above, so one column gives y 0, 40, 80,
// then 150 after the 60-high cell. Expected height is the lowest cell bottom plus 2, e.g. 150 + 30
// + 2 = 182.
void TestPaperGeometry::choiceGrid_data() {
    QTest::addColumn<int>("columns");
    QTest::addColumn<QList<QSize>>("cells");
    QTest::addColumn<QList<QPoint>>("corners");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("room"); // the panel's width
    const int wide = 1200;
    const QList<QSize> four{{300, 30}, {300, 30}, {300, 60}, {300, 30}};
    QTest::newRow("1 column stacks 10 apart")
        << 1 << four << QList<QPoint>{{0, 0}, {0, 40}, {0, 80}, {0, 150}} << 182 << wide;
    // Each row's height is its tallest cell: rows at 0 and 40, and the second row holds the
    // 60-high cell, so 40 + 60 + 2 = 102.
    QTest::newRow("2 columns: A B then C D")
        << 2 << four << QList<QPoint>{{0, 0}, {300, 0}, {0, 40}, {300, 40}} << 102 << wide;
    // Three columns are asked for, yet all four cells are expected in one row, the same as for
    // four or more.
    QTest::newRow("3 columns: one row")
        << 3 << four << QList<QPoint>{{0, 0}, {300, 0}, {600, 0}, {900, 0}} << 62 << wide;
    QTest::newRow("4 columns: one row")
        << 4 << four << QList<QPoint>{{0, 0}, {300, 0}, {600, 0}, {900, 0}} << 62 << wide;
    QTest::newRow("above 4: every option in one row")
        << 7 << four << QList<QPoint>{{0, 0}, {300, 0}, {600, 0}, {900, 0}} << 62 << wide;
    // Picture cells: 100 px radio + picture + 3 px; the row's next cell begins after them.
    QTest::newRow("2 columns of pictures")
        << 2 << QList<QSize>{{183, 80}, {183, 90}, {183, 80}}
        << QList<QPoint>{{0, 0}, {183, 0}, {0, 100}} << 182 << wide;
    QTest::newRow("two options, 1 column")
        << 1 << QList<QSize>{{240, 30}, {240, 30}} << QList<QPoint>{{0, 0}, {0, 40}} << 72 << wide;
    // Four 80 x 60 pictures asked for in one row, within the room each window leaves the panel.
    const QList<QSize> pictures(4, QSize(183, 80));
    // With 183-wide cells, two fit in 446 (366) but three need 549, so the grid wraps after two.
    // The second row starts at 80 + 10 = 90, giving height 90 + 80 + 2 = 172.
    QTest::newRow("pictures in a row, 800 x 600: two rows")
        << 4 << pictures << QList<QPoint>{{0, 0}, {183, 0}, {0, 90}, {183, 90}} << 172 << 446;
    // Three cells fit in 730 (549) but four need 732, so the last cell wraps alone.
    QTest::newRow("pictures in a row, 1024 x 600: two short of one row")
        << 4 << pictures << QList<QPoint>{{0, 0}, {183, 0}, {366, 0}, {0, 90}} << 172 << 730;
    QTest::newRow("pictures in a row, 1366 x 768: one row")
        << 4 << pictures << QList<QPoint>{{0, 0}, {183, 0}, {366, 0}, {549, 0}} << 82 << 1072;
    QTest::newRow("pictures in a row, scale 2 at 800 x 600: one a row")
        << 4 << pictures << QList<QPoint>{{0, 0}, {0, 90}, {0, 180}, {0, 270}} << 352 << 300;
    QTest::newRow("pictures in 2 columns, no room for two")
        << 2 << pictures << QList<QPoint>{{0, 0}, {0, 90}, {0, 180}, {0, 270}} << 352 << 200;
    // A 500-wide cell over a 300 room still takes row 0 alone. The 100-wide cell goes to the next
    // row at 30 + 10 = 40, giving height 40 + 30 + 2 = 72.
    QTest::newRow("a cell wider than the room keeps its own row")
        << 4 << QList<QSize>{{500, 30}, {100, 30}} << QList<QPoint>{{0, 0}, {0, 40}} << 72 << 300;
}

void TestPaperGeometry::choiceGrid() {
    QFETCH(int, columns);
    QFETCH(QList<QSize>, cells);
    QFETCH(int, room);
    // Corners are computed first and then fed, with the same cells, to ChoicePanelHeight, so a
    // wrong grid also shows up as a wrong height.
    const QList<QPoint> corners = ChoiceGrid(cells, columns, room);
    QTEST(corners, "corners");
    QTEST(ChoicePanelHeight(corners, cells), "height");
}

// Entries alternate left and right, one pair per row. Rows agree with left entries at x 10, the
// right column at 10 + width of the first entry + 120, and rows 53 apart from y 10. Height is the
// last row's bottom + 20, e.g. 63 + 25 + 20 = 108. The 100 x 42 clear button sits 80 right of the
// widest right entry (230 + 80 + 80 = 390) and is centred vertically ((108 - 42) / 2 = 33). The
// panel width is the button's right + 10 = 500.
void TestPaperGeometry::matchingPanel_data() {
    QTest::addColumn<QList<QSize>>("entries");
    QTest::addColumn<QList<QRect>>("rects");
    QTest::addColumn<int>("height");
    QTest::addColumn<QRect>("clear");
    QTest::addColumn<int>("widest");
    QTest::addColumn<int>("width");
    QTest::newRow("two rows") << QList<QSize>{{100, 25}, {80, 25}, {150, 25}, {60, 25}}
                              << QList<QRect>{{10, 10, 100, 25},
                                              {230, 10, 80, 25},
                                              {10, 63, 150, 25},
                                              {230, 63, 60, 25}}
                              << 108 << QRect(390, 33, 100, 42) << 1000 << 500;
    // A narrow paper (800 x 600 with the result panel open): the button goes below.
    QTest::newRow("button below where it does not fit")
        << QList<QSize>{{100, 25}, {80, 25}, {150, 25}, {60, 25}}
        << QList<QRect>{{10, 10, 100, 25}, {230, 10, 80, 25}, {10, 63, 150, 25}, {230, 63, 60, 25}}
        << 160 << QRect(10, 98, 100, 42) << 499 << 320;
    // A widest of exactly 500 equals the side-by-side width, so the button stays beside the
    // entries.
    QTest::newRow("button just fits")
        << QList<QSize>{{100, 25}, {80, 25}, {150, 25}, {60, 25}}
        << QList<QRect>{{10, 10, 100, 25}, {230, 10, 80, 25}, {10, 63, 150, 25}, {230, 63, 60, 25}}
        << 108 << QRect(390, 33, 100, 42) << 500 << 500;
    // The right column's x comes from entry (1) alone, however wide (3) is.
    QTest::newRow("three rows, wide (3)")
        << QList<QSize>{{50, 25}, {80, 25}, {300, 25}, {60, 25}, {50, 25}, {70, 25}}
        << QList<QRect>{{10, 10, 50, 25},  {180, 10, 80, 25}, {10, 63, 300, 25},
                        {180, 63, 60, 25}, {10, 116, 50, 25}, {180, 116, 70, 25}}
        << 161 << QRect(340, 59, 100, 42) << 1000 << 450;
    QTest::newRow("four rows") << QList<QSize>(8, QSize(40, 25))
                               << QList<QRect>{{10, 10, 40, 25},  {170, 10, 40, 25},
                                               {10, 63, 40, 25},  {170, 63, 40, 25},
                                               {10, 116, 40, 25}, {170, 116, 40, 25},
                                               {10, 169, 40, 25}, {170, 169, 40, 25}}
                               << 214 << QRect(290, 86, 100, 42) << 1000 << 400;
}

void TestPaperGeometry::matchingPanel() {
    QFETCH(QList<QSize>, entries);
    QFETCH(int, widest);
    const MatchingPanelLayout layout = MatchingPanel(entries, widest);
    QTEST(layout.entries, "rects");
    QTEST(layout.height, "height");
    QTEST(layout.clearButton, "clear");
    QTEST(layout.width, "width");
}

// Rows agree with these sums. Left puts the picture at x 10 and text at 10 + 200 + 10 = 220, with
// width 765 for type 3 and 760 for type 4. Top puts the picture at the indent and text at 500 +
// 100 + 20 = 620. Right puts the picture at 1000 - 200 - 30 = 770 and stops text at 770 - 70 - 10
// = 690 wide. A text width of -1 marks rows expecting natural width.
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
    QTest::newRow("4 right: text stops before the picture")
        << 4 << u"right"_s << u"right"_s << QRect(770, 500, 200, 100) << QRect(70, 500, 690, 0)
        << 0;
    QTest::newRow("10 right: a passage stops before the picture")
        << 10 << u"right"_s << u"right"_s << QRect(770, 500, 200, 100) << QRect(70, 500, 690, 0)
        << 0;
    // Centred means (1000 - 200) / 2 = 400. The picture's y of 0 and the gap of 20 below the text
    // are what the row expects; type 6 expects a gap of 10 and the picture at the indent instead.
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
    // Type 1 text under a top picture expects width 1000 - 70 - 70 = 860 rather than natural
    // width.
    QTest::newRow("1 top: stem width from its x")
        << 1 << u"top"_s << u"top"_s << QRect(70, 500, 200, 100) << QRect(70, 620, 860, 0) << 0;
    QTest::newRow("1 bottom at the indent")
        << 1 << u"bottom"_s << u"bottom"_s << QRect(70, 0, 200, 100) << QRect(70, 500, 860, 0)
        << 10;
    // A placement name the code does not know is expected to come back applied as "top".
    QTest::newRow("unknown placement")
        << 9 << u"middle"_s << u"top"_s << QRect(400, 500, 200, 100) << QRect(70, 620, -1, 0) << 0;
    QTest::newRow("7 keeps its natural width")
        << 7 << u"left"_s << u"left"_s << QRect(10, 500, 200, 100) << QRect(220, 500, -1, 0) << 0;
}

void TestPaperGeometry::picturePlacement() {
    QFETCH(int, type);
    QFETCH(QString, placement);
    // Every row shares a 200 x 100 picture, top T = 500, paper width 1000 and indent 70.
    const PicturePlacement placed = PlacePicture(type, placement, QSize(200, 100), 500, 1000, 70);
    QTEST(placed.placement, "applied");
    QTEST(placed.picture, "picture");
    QTEST(placed.text, "text");
    QTEST(placed.gapBelowText, "gap");
}

void TestPaperGeometry::blanksAtLineEnds_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("marker");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("answers");
    QTest::addColumn<int>("width");        // -1: unwrapped
    QTest::addColumn<QList<int>>("lines"); // the line each box stands on; -1: any
    const QFontMetrics metrics(blankFont());
    const auto bracket = int(MarkerKind::Bracket);
    const auto underline = int(MarkerKind::Underline);
    const auto trueFalse = int(MarkerKind::TrueFalse);
    const int room = metrics.horizontalAdvance(u"Tom Tom Tom ("_s);
    const int answer = metrics.horizontalAdvance(u"morning"_s);
    QTest::newRow("box that fits stays on its line")
        << u"My name is (  ) Amy."_s << u"(  "_s << bracket << u"Kate"_s << 2000 << QList<int>{0};
    QTest::newRow("bracket box past the edge moves down")
        << u"Tom Tom Tom (  ) good."_s << u"(  "_s << bracket << u"morning"_s << room + answer / 2
        << QList<int>{1};
    QTest::newRow("the marker just fits, the box does not")
        << u"Tom Tom Tom (  ) good."_s << u"(  "_s << bracket << u"morning"_s
        << metrics.horizontalAdvance(u"Tom Tom Tom (  )"_s) + 2 << QList<int>{1};
    QTest::newRow("underline box past the edge moves down")
        << u"Tom Tom Tom ﹏_ and more."_s << u"﹏_"_s << underline << u"morning"_s
        << metrics.horizontalAdvance(u"Tom Tom Tom ﹏_"_s) + 2 << QList<int>{1};
    QTest::newRow("drop-down past the edge moves down")
        << u"The sun is hot. (     ) Fish can fly. (     )"_s << u"(     "_s << trueFalse
        << u"√|×"_s << metrics.horizontalAdvance(u"The sun is hot. (     ) Fish can fly. ("_s)
        << QList<int>{0, 1};
    QTest::newRow("two boxes, the second moves")
        << u"I (  ) a student and you (  ) my friend."_s << u"(  "_s << bracket << u"am|are"_s
        << metrics.horizontalAdvance(u"I (  ) a student and you ("_s) + 4 << QList<int>{0, 1};
    QTest::newRow("box wider than a line stays at its start")
        << u"Go (  ) now."_s << u"(  "_s << bracket << u"internationalisation"_s
        << metrics.horizontalAdvance(u"Go (  )"_s) << QList<int>{1};
    // At 100 px the exact lines depend on the font, so -1 accepts any line; the right-edge and
    // continuity checks still apply.
    QTest::newRow("narrow paper, many boxes")
        << u"A (  ) B (  ) C (  ) D (  ) E (  ) F."_s << u"(  "_s << bracket
        << u"one|two|three|four|five"_s << 100 << QList<int>{-1, -1, -1, -1, -1};
    QTest::newRow("marker first in the text")
        << u"(  ) is my name."_s << u"(  "_s << bracket << u"Kate"_s << 40 << QList<int>{0};
    // U+2028 is a line separator, and width -1 selects NoWrap, so each box is expected on its own
    // source line.
    QTest::newRow("unwrapped text keeps its lines")
        << u"Tom Tom Tom (  ) good.\u2028Next (  )."_s << u"(  "_s << bracket << u"morning|x"_s
        << -1 << QList<int>{0, 1};
}

void TestPaperGeometry::blanksAtLineEnds() {
    QFETCH(QString, text);
    QFETCH(QString, marker);
    QFETCH(int, kind);
    QFETCH(QString, answers);
    QFETCH(int, width);
    QFETCH(QList<int>, lines);
    const QFontMetrics metrics(blankFont());
    const QStringList answerList = answers.split(u'|');
    QList<BlankSpan> blanks;
    // Each marker occurrence becomes one blank, searched from one past the previous hit. The box
    // width comes from the answer with the same index; value() yields an empty string when markers
    // outnumber answers, which the count check below then catches.
    for (qsizetype at = text.indexOf(marker); at >= 0; at = text.indexOf(marker, at + 1))
        blanks.append({int(at), MarkerKind(kind),
                       BlankBoxWidth(MarkerKind(kind), answerList.value(blanks.size()), metrics)});
    QCOMPARE(blanks.size(), answerList.size());
    QTextLayout layout(text, blankFont());
    QTextOption option;
    // Wrapping anywhere as well as at word boundaries lets narrow rows such as width 100 still
    // break long words.
    option.setWrapMode(width < 0 ? QTextOption::NoWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    // Expected to lay out every line of the text, wrapping it around the box widths, and return
    // the height; the next checks compare it with the ceiling of the last line's bottom.
    const int height = LayOutAroundBlanks(layout, width, blanks, metrics);
    QVERIFY(layout.lineCount() > 0);
    const QTextLine last = layout.lineAt(layout.lineCount() - 1);
    QCOMPARE(height, qCeil(last.y() + last.height()));
    // No text is lost or repeated: the lines follow one another through the whole text.
    int next = 0;
    // Each line must start where the previous one ended, and the last must end at the text's
    // length, so moving a box to a new line may neither drop nor duplicate text.
    for (int i = 0; i < layout.lineCount(); ++i) {
        QCOMPARE(layout.lineAt(i).textStart(), next);
        next += layout.lineAt(i).textLength();
    }
    QCOMPARE(next, int(text.size()));
    for (int i = 0; i < blanks.size(); ++i) {
        const BlankSpan &blank = blanks.at(i);
        const QRect box =
            BlankBoxRect(layout, blank.markerStart, blank.kind, answerList.at(i), metrics);
        QCOMPARE(box.width(), blank.width);
        int line = 0;
        while (line + 1 < layout.lineCount() &&
               layout.lineAt(line + 1).textStart() <= blank.markerStart)
            ++line;
        // The box top must match the rounded y of the line the marker ended up on.
        QCOMPARE(box.y(), qRound(layout.lineAt(line).y()));
        if (lines.at(i) >= 0)
            QVERIFY2(line == lines.at(i),
                     qPrintable(u"box %1 on line %2 (%3 lines), x %4, width %5 of %6"_s.arg(i)
                                    .arg(line)
                                    .arg(layout.lineCount())
                                    .arg(box.x())
                                    .arg(box.width())
                                    .arg(width)));
        // A box that begins its line is excused from the right-edge check, since a box wider than
        // the line has nowhere better to go, as the "Go (  ) now." row expects.
        const bool beginsLine = layout.lineAt(line).textStart() == blank.markerStart;
        // QRect::right() is x + width - 1, so right() < width means the box ends inside the text
        // width.
        if (width >= 0 && !beginsLine)
            QVERIFY2(
                box.right() < width,
                qPrintable(u"box %1 ends at %2 of %3"_s.arg(i).arg(box.right() + 1).arg(width)));
    }
}

// Blank boxes are placed in laid-out text, which needs the fonts of a GUI application.
void TestPaperGeometry::toolButtonWidth_data() {
    // Expected widths agree with (window - clock) / buttons, capped at 119 and floored at
    // min(caption width, 119). For example, (800 - 190) / 6 = 101; (500 - 190) / 6 = 51 falls
    // below 80, so the captions' 80 wins; and 6 * 119 + 190 = 904 is the narrowest window at full
    // size.
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<int>("clockWidth");
    QTest::addColumn<QList<int>>("narrowest");
    QTest::addColumn<QList<int>>("expected");
    // A clock of 190 px with its margin.
    const QList<int> six(6, 80); // six buttons whose captions need 80 px
    QTest::newRow("1366 wide: full size") << 1366 << 190 << six << QList<int>(6, 119);
    QTest::newRow("1024 wide: full size") << 1024 << 190 << six << QList<int>(6, 119);
    QTest::newRow("just wide enough") << 6 * 119 + 190 << 190 << six << QList<int>(6, 119);
    QTest::newRow("800 wide: narrowed for the clock") << 800 << 190 << six << QList<int>(6, 101);
    QTest::newRow("too narrow: captions still shown") << 500 << 190 << six << QList<int>(6, 80);
    QTest::newRow("captions wider than a full button")
        << 500 << 190 << QList<int>(6, 150) << QList<int>(6, 119);
    // Seven buttons, two-character captions beside four-character ones: at 800 the short ones
    // narrow further, so the long ones keep their captions whole and the clock its room.
    const QList<int> seven{60, 60, 83, 60, 70, 83, 60};
    // At 800, (800 - 190) / 7 = 87 clears every caption floor. At 700 the floors of 83, 83 and 70
    // are kept and the other four share 510 - 236 = 274, 68 each. At 500 even the floors total 476
    // > 310, so each button keeps its caption width.
    QTest::newRow("seven at 1366") << 1366 << 190 << seven << QList<int>(7, 119);
    QTest::newRow("seven at 800") << 800 << 190 << seven << QList<int>(7, 87);
    QTest::newRow("seven at 700") << 700 << 190 << seven << QList<int>{68, 68, 83, 68, 70, 83, 68};
    QTest::newRow("seven at 500") << 500 << 190 << seven << seven;
}

void TestPaperGeometry::toolButtonWidth() {
    QFETCH(int, windowWidth);
    QFETCH(int, clockWidth);
    QFETCH(QList<int>, narrowest);
    // Apart from the expected list, the loop checks two properties for any row. No button may fall
    // below its floor of min(caption width, 119). If any button is above its floor, the buttons
    // and clock must fit the window; at 700: 4 * 68 + 83 + 83 + 70 + 190 = 698.
    const QList<int> widths = ToolButtonWidths(windowWidth, clockWidth, narrowest);
    QTEST(widths, "expected");
    int total = 0;
    bool narrowed = false; // some button is above its floor, so the captions left room
    for (qsizetype i = 0; i < widths.size(); ++i) {
        QVERIFY(widths[i] >= std::min(narrowest[i], 119)); // every caption whole
        narrowed = narrowed || widths[i] > std::min(narrowest[i], 119);
        total += widths[i];
    }
    if (narrowed)
        QVERIFY(total + clockWidth <= windowWidth); // beside the clock
}

// QTEST_MAIN supplies the application object that QFontMetrics and QTextLayout in blanksAtLineEnds
// need.
QTEST_MAIN(TestPaperGeometry)
#include "tst_papergeometry.moc"
