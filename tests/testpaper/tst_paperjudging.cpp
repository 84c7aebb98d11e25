// Judging answers and scoring a submitted paper.
#include "testpaper/PaperJudging.h"

#include <QImage>
#include <QPainter>
#include <QTest>

Q_DECLARE_METATYPE(Verdict)

class TestPaperJudging : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each slot ending in _data fills the table that QTest runs the slot of the same name against,
    // once per row, with QFETCH reading the row's columns.
    void blanks_data();
    void blanks();
    void ticks_data();
    void ticks();
    void wordPair_data();
    void wordPair();
    void matching_data();
    void matching();
    void matchingSelection();
    void untouchedPaper();
    void marksAndScore();
    void panelMarksByInk();
    void inkBounds_data();
    void inkBounds();
    void answerPanelMark_data();
    void answerPanelMark();
    void resultSound_data();
    void resultSound();
};

// The rows together pin down the blank rule: spaces are dropped wherever they stand, letter case
// and full-width letters still count, full-width digits and punctuation match their ASCII forms,
// and both sides get the same folding.
void TestPaperJudging::blanks_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("right");
    QTest::newRow("same") << "am"
                          << "am" << true;
    QTest::newRow("letter case counts") << "Am"
                                        << "am" << false;
    QTest::newRow("full-width letters are not folded") << "ａｍ"
                                                       << "am" << false;
    QTest::newRow("full-width digits, ideographic space, full-width comma") << "１２　，"
                                                                            << "12," << true;
    QTest::newRow("spaces anywhere") << " Good  morning "
                                     << "Goodmorning" << true;
    // Folding applies to the expected answer as well, so "a，b。" becomes "a,b." and matches what
    // was typed.
    QTest::newRow("expected side is folded too") << "a,b."
                                                 << "a，b。" << true;
    QTest::newRow("quotes") << "“hi”"
                            << "\"hi\"" << true;
    QTest::newRow("question and exclamation") << "Why？Go！"
                                              << "Why?Go!" << true;
    QTest::newRow("semicolon") << "a；b"
                               << "a;b" << true;
    QTest::newRow("empty against an answer") << ""
                                             << "is" << false;
    // An empty expected answer accepts an empty entry, so a blank with no answer counts as right
    // when left empty.
    QTest::newRow("empty against empty") << ""
                                         << "" << true;
}

void TestPaperJudging::blanks() {
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(bool, right);
    // Only a Right verdict counts as right here; any other verdict satisfies a row whose third
    // column is false.
    QCOMPARE(JudgeBlank(typed, expected) == Verdict::Right, right);
}

// TickedDigits writes the 1-based positions of the ticked options as digits in order, or "0" when
// none is ticked. JudgeTicks judges the ticks against the expected digits.
void TestPaperJudging::ticks_data() {
    QTest::addColumn<QList<bool>>("ticked");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("digits");
    QTest::addColumn<bool>("right");
    QTest::newRow("A and C") << QList<bool>{true, false, true, false} << "13"
                             << "13" << true;
    // The expected " 13 " still matches the ticks for A and C, so blanks around the expected
    // digits do not count.
    QTest::newRow("expected with blanks") << QList<bool>{true, false, true} << " 13 "
                                          << "13" << true;
    QTest::newRow("B too") << QList<bool>{true, true, true, false} << "13"
                           << "123" << false;
    // No ticks give "0", which matches an expected "0" and fails against any other answer.
    QTest::newRow("nothing ticked") << QList<bool>{false, false} << "0"
                                    << "0" << true;
    QTest::newRow("nothing against an answer") << QList<bool>{false, false} << "2"
                                               << "0" << false;
    // The sixth option gives the digit 6; ticks past the ninth option are not covered by any row.
    QTest::newRow("F") << QList<bool>{false, false, false, false, false, true} << "6"
                       << "6" << true;
}

void TestPaperJudging::ticks() {
    QFETCH(QList<bool>, ticked);
    QFETCH(QString, expected);
    QFETCH(QString, digits);
    QFETCH(bool, right);
    QCOMPARE(TickedDigits(ticked), digits);
    QCOMPARE(JudgeTicks(ticked, expected) == Verdict::Right, right);
}

// strikeFirst says which of the two words is the one to strike, and clicks lists the word indices
// struck in order. The verdict belongs to that word, the other word is NotCounted, and the word is
// Right only if the last click struck it.
void TestPaperJudging::wordPair_data() {
    QTest::addColumn<bool>("strikeFirst");
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<Verdict>("first");
    QTest::addColumn<Verdict>("second");
    const QList<int> none;
    // With no click, the word to strike is Wrong, and struck() reports -1.
    QTest::newRow("untouched") << true << none << Verdict::Wrong << Verdict::NotCounted;
    QTest::newRow("the right word struck")
        << false << QList<int>{1} << Verdict::NotCounted << Verdict::Right;
    QTest::newRow("the wrong word struck: the first is wrong")
        << true << QList<int>{1} << Verdict::Wrong << Verdict::NotCounted;
    QTest::newRow("wrong second word, first to strike: first stays the verdict")
        << false << QList<int>{0} << Verdict::NotCounted << Verdict::Wrong;
    // strikeFirst with clicks {0, 1}: word 1 was struck last, so word 0 is Wrong; with {1, 0} it
    // would be Right.
    QTest::newRow("the last click counts")
        << true << QList<int>{0, 1} << Verdict::Wrong << Verdict::NotCounted;
    QTest::newRow("put right at the end")
        << true << QList<int>{1, 0} << Verdict::Right << Verdict::NotCounted;
}

void TestPaperJudging::wordPair() {
    QFETCH(bool, strikeFirst);
    QFETCH(QList<int>, clicks);
    QFETCH(Verdict, first);
    QFETCH(Verdict, second);
    // The two flags mark which word is to be struck; every row sets exactly one of them.
    WordPairJudge pair(strikeFirst, !strikeFirst);
    for (int word : clicks)
        pair.strike(word);
    QCOMPARE(pair.verdict(0), first);
    QCOMPARE(pair.verdict(1), second);
    // struck() gives the word clicked last, or -1 when nothing was clicked.
    QCOMPARE(pair.struck(), clicks.isEmpty() ? -1 : clicks.last());
    // Exactly one verdict per pair.
    QCOMPARE(int(pair.verdict(0) == Verdict::NotCounted) +
                 int(pair.verdict(1) == Verdict::NotCounted),
             1);
}

// Clicking an entry in one column and then one in the other connects them. pairLog writes each
// connection as its two entry numbers, smaller first, in the order the connections were made. The
// verdict is Right when the logged pairs are the expected pairs, whatever their order.
void TestPaperJudging::matching_data() {
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QString>("log");
    QTest::addColumn<bool>("right");
    QTest::newRow("2-3 then 1-4 against 1423")
        << "1423" << QList<int>{2, 3, 1, 4} << "2314" << true;
    QTest::newRow("1-2 and 3-4 against 1423")
        << "1423" << QList<int>{1, 2, 3, 4} << "1234" << false;
    // Clicks 4 then 1 still log "14", so the order of the two clicks in a pair does not change the
    // log.
    QTest::newRow("right column first") << "1423" << QList<int>{4, 1, 3, 2} << "1423" << true;
    QTest::newRow("one pair of two") << "1423" << QList<int>{1, 4} << "14" << false;
    QTest::newRow("three pairs in another order")
        << "123456" << QList<int>{5, 6, 1, 2, 4, 3} << "561234" << true;
    // The expected string has five digits, and no set of whole pairs can match it, so no clicks
    // can make this row right.
    QTest::newRow("five characters can never be right")
        << "14236" << QList<int>{1, 4, 2, 3, 5, 6} << "142356" << false;
    // After 1 and 4 are connected, clicking 4 and then 1 again adds nothing, and the next pair 2-3
    // is logged as usual.
    QTest::newRow("connected entries ignore clicks")
        << "1423" << QList<int>{1, 4, 4, 1, 2, 3} << "1423" << true;
    // 1 and 3 share a column, so clicking 3 moves the selection from 1 to 3, and clicking 2
    // connects 3 with 2.
    QTest::newRow("same column moves the selection")
        << "1423" << QList<int>{1, 3, 2, 1, 4} << "2314" << true;
}

void TestPaperJudging::matching() {
    QFETCH(QString, expected);
    QFETCH(QList<int>, clicks);
    QFETCH(QString, log);
    QFETCH(bool, right);
    // Eight entries leave room for every row's clicks; the expected string is the only thing that
    // varies.
    MatchingJudge judge(8, expected);
    for (int entry : clicks)
        judge.click(entry);
    QCOMPARE(judge.pairLog(), log);
    QCOMPARE(judge.verdict() == Verdict::Right, right);
    // clear() must return the judge to its starting state: an empty log, a Wrong verdict and every
    // entry Free.
    judge.clear();
    QVERIFY(judge.pairLog().isEmpty());
    QCOMPARE(judge.verdict(), Verdict::Wrong);
    for (int entry = 1; entry <= 8; ++entry)
        QCOMPARE(judge.state(entry), MatchingJudge::EntryState::Free);
}

// click() gives a connection only on the click that completes a pair; selecting, moving the
// selection, clicking a connected entry and clicking outside 1 to 4 all give nothing.
void TestPaperJudging::matchingSelection() {
    MatchingJudge judge(4, QStringLiteral("1423"));
    QVERIFY(!judge.click(1));
    QCOMPARE(judge.state(1), MatchingJudge::EntryState::Selected);
    QVERIFY(!judge.click(3)); // same column: 3 takes the selection
    QCOMPARE(judge.state(1), MatchingJudge::EntryState::Free);
    QCOMPARE(judge.state(3), MatchingJudge::EntryState::Selected);
    const auto connection = judge.click(2);
    QVERIFY(connection);
    // The connection names 3 as left and 2 as right, even though the log writes this pair as "23".
    QCOMPARE(connection->left, 3);
    QCOMPARE(connection->right, 2);
    QCOMPARE(judge.state(2), MatchingJudge::EntryState::Connected);
    QCOMPARE(judge.state(3), MatchingJudge::EntryState::Connected);
    QVERIFY(!judge.click(3));
    QVERIFY(!judge.click(0));
    QVERIFY(!judge.click(9));
}

// The score falls by the points of each Wrong unit, Unjudged units need checking and cost nothing,
// and a NotCounted unit is neither counted nor marked.
void TestPaperJudging::untouchedPaper() {
    using Kind = JudgedUnit::Kind;
    // Everything wrong costs its points; open blanks and answer boxes need verification.
    const QList<JudgedUnit> units = {
        {Kind::AnswerPanel, Verdict::Wrong, 5, QRect(0, 0, 400, 60)},
        {Kind::AnswerPanel, Verdict::Wrong, 10, QRect(0, 0, 400, 120)}, // matching
        {Kind::BlankBox, Verdict::Wrong, 2, QRect(0, 0, 60, 24)},
        {Kind::BlankBox, Verdict::Unjudged, 0, QRect(0, 0, 60, 24)},
        {Kind::DropDown, Verdict::Wrong, 3, QRect(0, 0, 40, 24)},
        {Kind::WordLabel, Verdict::Wrong, 4, QRect(0, 0, 30, 20)},
        {Kind::WordLabel, Verdict::NotCounted, 4, QRect(40, 0, 30, 20)},
        {Kind::AnswerBox, Verdict::Unjudged, 0, QRect(0, 200, 900, 300)},
    };
    // 5 Wrong units cost 5+10+2+3+4 = 24, leaving 76; the two Unjudged units are counted apart,
    // and each of the 7 counted units gets a mark.
    const SubmissionResult result = Submit(units, 100);
    QCOMPARE(result.right, 0);
    QCOMPARE(result.wrong, 5);
    QCOMPARE(result.unjudged, 2);
    QCOMPARE(result.score, qint64(100 - 5 - 10 - 2 - 3 - 4));
    QCOMPARE(result.marks.size(), 7); // nothing for the label that is not counted
}

void TestPaperJudging::marksAndScore() {
    using Kind = JudgedUnit::Kind;
    // One unit per kind and verdict at distinct places, so each expected mark can be traced to its
    // unit in list order.
    const QList<JudgedUnit> units = {
        {Kind::AnswerPanel, Verdict::Right, 5, QRect(10, 100, 400, 60)},
        {Kind::AnswerPanel, Verdict::Wrong, 60, QRect(10, 200, 400, 60)},
        {Kind::BlankBox, Verdict::Right, 2, QRect(50, 300, 60, 24)},
        {Kind::BlankBox, Verdict::Wrong, 50, QRect(50, 330, 60, 24)},
        {Kind::BlankBox, Verdict::Unjudged, 2, QRect(50, 360, 60, 24)},
        {Kind::DropDown, Verdict::Right, 3, QRect(20, 400, 40, 24)},
        {Kind::DropDown, Verdict::Wrong, 3, QRect(20, 430, 40, 24)},
        {Kind::WordLabel, Verdict::Right, 4, QRect(70, 500, 30, 20)},
        {Kind::WordLabel, Verdict::Wrong, 4, QRect(70, 530, 30, 20)},
        {Kind::AnswerBox, Verdict::Unjudged, 0, QRect(15, 600, 900, 300)},
    };
    // The score still counts down from 100 with 120 passed, and the points of Right and Unjudged
    // units are never added or taken.
    const SubmissionResult result = Submit(units, 120);
    // A panel's mark sits at its horizontal middle, two pixels below it: 10 + 400/2 = 210 and 100
    // + 60 + 2 = 162. Small marks for blanks, drop-downs and labels sit at the unit's right edge,
    // as in 50 + 60 = 110. The picture follows the verdict, with its own for Unjudged units.
    const QList<PaperMark> expected = {
        {QStringLiteral("dui.png"), {210, 162}},     {QStringLiteral("cuo.png"), {210, 262}},
        {QStringLiteral("dsmall.png"), {110, 316}},  {QStringLiteral("csmall.png"), {110, 334}},
        {QStringLiteral("hssmall.png"), {110, 376}}, {QStringLiteral("dsmall.png"), {60, 416}},
        {QStringLiteral("csmall.png"), {60, 454}},   {QStringLiteral("dsmall.png"), {100, 490}},
        {QStringLiteral("csmall.png"), {100, 520}},  {QStringLiteral("hslarge.png"), {750, 520}},
    };
    QCOMPARE(result.marks.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(result.marks[i].picture, expected[i].picture);
        QCOMPARE(result.marks[i].at, expected[i].at);
    }
    QCOMPARE(result.right, 4);
    QCOMPARE(result.wrong, 4);
    QCOMPARE(result.unjudged, 2);
    // Points beyond 100 leave a negative score.
    QCOMPARE(result.score, qint64(100 - 60 - 50 - 3 - 4));
}

// PanelMarkInks gives where the ink of the Right and the Wrong picture is drawn. A mark moves up
// by its ink's top so that the drawing, not the picture's empty border, starts two pixels below
// the panel.
void TestPaperJudging::panelMarksByInk() {
    using Kind = JudgedUnit::Kind;
    const QList<JudgedUnit> units = {
        {Kind::AnswerPanel, Verdict::Right, 5, QRect(10, 100, 400, 60)},
        {Kind::AnswerPanel, Verdict::Wrong, 5, QRect(10, 200, 400, 60)},
    };
    // A tick drawn in the middle of its picture, a cross drawn from its top.
    const SubmissionResult result =
        Submit(units, 0, PanelMarkInks{QRect(9, 8, 30, 32), QRect(4, 0, 40, 40)});
    QCOMPARE(result.marks.size(), 2);
    // The tick's ink starts 8 pixels down its picture, so its mark rises from 162 to 154; the
    // cross's ink starts at the top, so its mark stays at 262.
    QCOMPARE(result.marks[0].at, QPoint(210, 160 + 2 - 8));
    QCOMPARE(result.marks[1].at, QPoint(210, 260 + 2));
}

// Pictures of `size` at `ratio`, drawn on (in device pixels) where `drawn` says.
static QImage MarkImage(QSize size, QRect drawn, qreal ratio,
                        QImage::Format format = QImage::Format_ARGB32) {
    // The picture starts fully transparent, so only the filled rectangle has any alpha for
    // InkBounds to find.
    QImage image(size, format);
    image.fill(Qt::transparent);
    if (!drawn.isEmpty()) {
        QPainter painter(&image);
        // The fill has alpha 200, so a partly transparent pixel still counts as ink.
        painter.fillRect(drawn, QColor(43, 138, 62, 200));
    }
    // The ratio is set after painting, so `drawn` is in device pixels and the expected bounds are
    // in logical pixels.
    image.setDevicePixelRatio(ratio);
    return image;
}

// InkBounds gives the logical-pixel rectangle around the pixels that are not fully transparent. It
// gives an empty rectangle for a blank or null picture and the whole picture when the format has
// no alpha.
void TestPaperJudging::inkBounds_data() {
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QRect>("ink");
    QTest::newRow("tick in the middle of 48x48")
        << MarkImage({48, 48}, QRect(9, 8, 30, 32), 1) << QRect(9, 8, 30, 32);
    QTest::newRow("cross at the bottom")
        << MarkImage({48, 48}, QRect(0, 30, 48, 18), 1) << QRect(0, 30, 48, 18);
    QTest::newRow("nothing drawn") << MarkImage({48, 48}, QRect(), 1) << QRect();
    QTest::newRow("1x1 drawn") << MarkImage({1, 1}, QRect(0, 0, 1, 1), 1) << QRect(0, 0, 1, 1);
    QTest::newRow("1x1 blank") << MarkImage({1, 1}, QRect(), 1) << QRect();
    QTest::newRow("one pixel of 8x8")
        << MarkImage({8, 8}, QRect(7, 3, 1, 1), 1) << QRect(7, 3, 1, 1);
    QTest::newRow("no alpha: all of it")
        << MarkImage({24, 16}, QRect(), 1, QImage::Format_RGB32) << QRect(0, 0, 24, 16);
    QTest::newRow("scale 2: logical pixels")
        << MarkImage({96, 96}, QRect(18, 16, 60, 64), 2) << QRect(9, 8, 30, 32);
    // Device pixels 19 to 77 across and 17 to 79 down cover logical pixels 9 to 38 and 8 to 39,
    // because a half-covered logical pixel counts whole; that gives (9, 8, 30, 32).
    QTest::newRow("scale 2: odd pixels widen")
        << MarkImage({96, 96}, QRect(19, 17, 59, 63), 2) << QRect(9, 8, 30, 32);
    QTest::newRow("no picture") << QImage() << QRect();
}

void TestPaperJudging::inkBounds() {
    QFETCH(QImage, picture);
    QFETCH(QRect, ink);
    QCOMPARE(InkBounds(picture), ink);
}

// AnswerPanelMarkRect puts a picture-sized rectangle with its left edge at the panel's horizontal
// middle and its top at the panel's bottom plus 2, raised by the ink's top. For the 1366x768
// panel: x = 70 + 1060/2 = 600 and y = 508 + 46 + 2 - 8 = 548.
void TestPaperJudging::answerPanelMark_data() {
    QTest::addColumn<QRect>("panel");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRect>("ink");
    QTest::addColumn<QRect>("mark");
    // Panels as a 1366x768, an 800x600 and a 1024x600 window lay out a four-option row.
    QTest::newRow("1366x768, tick in the middle")
        << QRect(70, 508, 1060, 46) << QSize(48, 48) << QRect(9, 8, 30, 32)
        << QRect(600, 508 + 46 + 2 - 8, 48, 48);
    QTest::newRow("800x600, tick in the middle")
        << QRect(70, 300, 510, 92) << QSize(48, 48) << QRect(9, 8, 30, 32)
        << QRect(325, 300 + 92 + 2 - 8, 48, 48);
    QTest::newRow("1024x600, ink at the bottom")
        << QRect(70, 300, 734, 46) << QSize(48, 48) << QRect(0, 30, 48, 18)
        << QRect(437, 346 + 2 - 30, 48, 48);
    QTest::newRow("ink at the top") << QRect(20, 100, 400, 60) << QSize(48, 48)
                                    << QRect(4, 0, 40, 40) << QRect(220, 162, 48, 48);
    QTest::newRow("1x1 picture") << QRect(20, 100, 400, 60) << QSize(1, 1) << QRect(0, 0, 1, 1)
                                 << QRect(220, 162, 1, 1);
    // Only the last of 8 rows is inked, so the mark rises by 7 to 155 and its single inked row
    // lands at 162.
    QTest::newRow("8x8, last row drawn")
        << QRect(20, 100, 400, 60) << QSize(8, 8) << QRect(0, 7, 8, 1) << QRect(220, 155, 8, 8);
    QTest::newRow("blank picture")
        << QRect(20, 100, 400, 60) << QSize(48, 48) << QRect() << QRect(220, 162, 48, 48);
    // A null size still places the rectangle's corner at (220, 162); only its size is invalid.
    QTest::newRow("missing picture")
        << QRect(20, 100, 400, 60) << QSize() << QRect() << QRect(QPoint(220, 162), QSize());
    // A 1-pixel panel has width/2 = 0, so the mark starts at the panel's left edge 20, and y = 100
    // + 10 + 2 - 8 = 104.
    QTest::newRow("narrow panel") << QRect(20, 100, 1, 10) << QSize(48, 48) << QRect(9, 8, 30, 32)
                                  << QRect(20, 104, 48, 48);
}

void TestPaperJudging::answerPanelMark() {
    QFETCH(QRect, panel);
    QFETCH(QSize, picture);
    QFETCH(QRect, ink);
    QFETCH(QRect, mark);
    QCOMPARE(AnswerPanelMarkRect(panel, picture, ink), mark);
    // Whatever is drawn starts below the panel's last row.
    if (!ink.isEmpty())
        QVERIFY(ink.translated(mark.topLeft()).top() > panel.bottom());
}

// Scores map to sounds in bands: exactly 100, 90 to 99, 41 to 59, 21 to 40, 2 to 20, and 1 or
// below, negatives included; the rows show only some of the edges between 60 and 89.
void TestPaperJudging::resultSound_data() {
    QTest::addColumn<qint64>("score");
    QTest::addColumn<QString>("file");
    QTest::newRow("100") << qint64(100) << "test1.mp3";
    QTest::newRow("99") << qint64(99) << "test2.mp3";
    QTest::newRow("90") << qint64(90) << "test2.mp3";
    QTest::newRow("89") << qint64(89) << "test3.mp3";
    QTest::newRow("70") << qint64(70) << "test4.mp3";
    QTest::newRow("60") << qint64(60) << "test5.mp3";
    QTest::newRow("59") << qint64(59) << "test6.mp3";
    QTest::newRow("41") << qint64(41) << "test6.mp3";
    QTest::newRow("40") << qint64(40) << "test7.mp3";
    QTest::newRow("21") << qint64(21) << "test7.mp3";
    QTest::newRow("20") << qint64(20) << "test8.mp3";
    QTest::newRow("2") << qint64(2) << "test8.mp3";
    QTest::newRow("1") << qint64(1) << "test9.mp3";
    QTest::newRow("0") << qint64(0) << "test9.mp3";
    QTest::newRow("negative") << qint64(-35) << "test9.mp3";
}

void TestPaperJudging::resultSound() {
    QFETCH(qint64, score);
    QFETCH(QString, file);
    QCOMPARE(ResultSound(score), file);
}

QTEST_MAIN(TestPaperJudging)
#include "tst_paperjudging.moc"
