/*
 * Checks the pure layout rules of the take comparison view, with no application object.
 * LayOutComparisonLanes splits a view size into a label and a lane for the model and for the take.
 * ComparisonViewHeight turns a text line height into the view's height. LaneColumns reduces
 * per-step loudness and pitch to a given number of drawn columns. PitchY maps semitones from the
 * voice's median to a y inside a lane of a given height.
 */
#include "sound/ComparisonLayout.h"

#include <QTest>
#include <cmath>
#include <limits>

// Lets std::vector<float> be a QTest column type, which the columns rows use for both their inputs
// and their expected outputs.
Q_DECLARE_METATYPE(std::vector<float>)

// Where the take comparison draws: pure rules over sizes.
class ComparisonLayoutTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lanes_data() {
        QTest::addColumn<QSize>("view");
        QTest::addColumn<int>("labelWidth");
        // The word study panel is 250 wide less its margins; the word table's and the
        // click-to-read panels are wider; at scale 2 the labels' font is twice as wide in
        // pixels while a panel of fixed pixels stays.
        QTest::newRow("word study panel") << QSize(226, 92) << 26;
        QTest::newRow("word study panel, 800 x 600 large text") << QSize(226, 100) << 40;
        QTest::newRow("word table panel at 1024 x 600") << QSize(280, 76) << 26;
        QTest::newRow("scale 2") << QSize(452, 184) << 52;
        QTest::newRow("narrower than label and lane") << QSize(100, 80) << 60;
        QTest::newRow("nothing") << QSize(0, 0) << 26;
    }
    void lanes() {
        QFETCH(QSize, view);
        QFETCH(int, labelWidth);
        const ComparisonLanes lanes = LayOutComparisonLanes(view, labelWidth);
        const QRect whole(QPoint(0, 0), view);
        for (const QRect &part :
             {lanes.modelLabel, lanes.modelLane, lanes.takeLabel, lanes.takeLane}) {
            // An empty view gives an empty rect that contains nothing, so containment is only
            // checked when there is room. Even then, a part may be empty when it cannot fit.
            if (!view.isEmpty())
                QVERIFY(whole.contains(part) || part.isEmpty());
        }
        // Model above take, apart; labels beside their lanes.
        QVERIFY(!lanes.modelLane.intersects(lanes.takeLane));
        // Strictly below means the two lanes never share a row. The empty view is excused because
        // both of its lanes may be empty.
        QVERIFY(lanes.modelLane.bottom() < lanes.takeLane.top() || view.isEmpty());
        QVERIFY(!lanes.modelLabel.intersects(lanes.modelLane));
        QCOMPARE(lanes.modelLane.height(), lanes.takeLane.height());
        QCOMPARE(lanes.modelLane.left(), lanes.takeLane.left()); // same x, same moment
        QCOMPARE(lanes.modelLane.width(), lanes.takeLane.width());
        if (view.width() >= MinimumLaneWidth)
            QVERIFY(lanes.modelLane.width() >= MinimumLaneWidth);
        // The label keeps its asked width only when the view can hold it, plus 6 pixels and a
        // minimum lane. Narrower rows are held only to the weaker checks above.
        if (view.width() >= labelWidth + 6 + MinimumLaneWidth)
            QVERIFY(lanes.modelLabel.width() >= labelWidth);
    }

    void viewHeight_data() {
        QTest::addColumn<int>("lineHeight");
        QTest::addColumn<int>("height");
        QTest::newRow("96 dpi") << 17 << 76;
        QTest::newRow("large text") << 22 << 92;
        QTest::newRow("scale 2") << 34 << 140;
    }
    void viewHeight() {
        QFETCH(int, lineHeight);
        QTEST(ComparisonViewHeight(lineHeight), "height");
    }

    void columns_data() {
        const float unvoiced = std::numeric_limits<float>::quiet_NaN();
        QTest::addColumn<std::vector<float>>("loudness");
        QTest::addColumn<std::vector<float>>("pitch");
        QTest::addColumn<int>("columns");
        QTest::addColumn<std::vector<float>>("shownLoudness");
        QTest::addColumn<std::vector<float>>("shownPitch");
        // Four steps over two columns. Steps 0 and 1 give loudness max(0.1, 0.9) = 0.9 and pitch
        // mean(2, 4) = 3. Steps 2 and 3 give 0.4 and, with no voiced step, NaN.
        QTest::newRow("steps shared out: the loudest, the voiced mean")
            << std::vector<float>{0.1f, 0.9f, 0.4f, 0.2f}
            << std::vector<float>{2, 4, unvoiced, unvoiced} << 2 << std::vector<float>{0.9f, 0.4f}
            << std::vector<float>{3, unvoiced};
        // With two steps over four columns, each step is repeated in two neighbouring columns
        // rather than blended.
        QTest::newRow("fewer steps than columns")
            << std::vector<float>{0.5f, 1.0f} << std::vector<float>{-3, unvoiced} << 4
            << std::vector<float>{0.5f, 0.5f, 1.0f, 1.0f}
            << std::vector<float>{-3, -3, unvoiced, unvoiced};
        QTest::newRow("no columns") << std::vector<float>{0.5f} << std::vector<float>{0} << 0
                                    << std::vector<float>{} << std::vector<float>{};
    }
    void columns() {
        QFETCH(std::vector<float>, loudness);
        QFETCH(std::vector<float>, pitch);
        QFETCH(int, columns);
        QFETCH(std::vector<float>, shownLoudness);
        QFETCH(std::vector<float>, shownPitch);
        const std::vector<LaneColumn> result = LaneColumns(loudness, pitch, columns);
        QCOMPARE(result.size(), shownLoudness.size());
        for (size_t c = 0; c < result.size(); ++c) {
            QCOMPARE(result[c].loudness, shownLoudness[c]);
            // NaN never compares equal, so an unvoiced column is checked with isnan instead of
            // QCOMPARE.
            if (std::isnan(shownPitch[c]))
                QVERIFY(std::isnan(result[c].pitch));
            else
                QCOMPARE(result[c].pitch, shownPitch[c]);
        }
    }

    void pitchHeight_data() {
        QTest::addColumn<float>("semitones");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("y");
        // The rows agree with 1.5 pixels per semitone about the middle of a 40-pixel lane, kept 2
        // pixels from either edge. An octave up gives 20 - 12 × 1.5 = 2. A fifth gives 20 - 10.5 =
        // 9.5, expected as 10. Thirty semitones is held at 2.
        QTest::newRow("the voice's median, in the middle") << 0.f << 40 << 20;
        QTest::newRow("an octave up, at the top") << 12.f << 40 << 2;
        QTest::newRow("an octave down, at the foot") << -12.f << 40 << 38;
        QTest::newRow("beyond, kept inside") << 30.f << 40 << 2;
        QTest::newRow("a fifth up") << 7.f << 40 << 10;
    }
    void pitchHeight() {
        QFETCH(float, semitones);
        QFETCH(int, height);
        QTEST(PitchY(semitones, height), "y");
    }
};

// No QApplication is created, since only free functions over sizes and numbers are tested.
QTEST_APPLESS_MAIN(ComparisonLayoutTest)
#include "tst_comparisonlayout.moc"
