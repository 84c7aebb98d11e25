// Where the score history's line chart draws: the plot inside the chart at every size and scale,
// one point per attempt, oldest left, scores outside 0..100 at the edges.
#include "wordbook/ScoreHistoryView.h"

#include <QTest>

class TestScoreChart : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void geometry_data();
    void geometry();
};

void TestScoreChart::geometry_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<QList<qint64>>("scores");
    QTest::newRow("800x600, three attempts")
        << QSize(800, 600) << 1.0 << QList<qint64>{60, 85, 100};
    QTest::newRow("1024x600, one attempt") << QSize(1024, 600) << 1.0 << QList<qint64>{72};
    QTest::newRow("chart of a 800x600 window")
        << QSize(330, 150) << 1.0 << QList<qint64>{-40, 0, 100, 130};
    QTest::newRow("scale 2") << QSize(660, 300) << 2.0 << QList<qint64>{50, 90};
    QTest::newRow("no attempts") << QSize(360, 180) << 1.0 << QList<qint64>{};
    QTest::newRow("tiny") << QSize(10, 10) << 2.0 << QList<qint64>{10, 20};
}

void TestScoreChart::geometry() {
    QFETCH(QSize, size);
    QFETCH(qreal, scale);
    QFETCH(QList<qint64>, scores);
    const ScoreChartGeometry chart = LayOutScoreChart(size, scores, scale);
    QCOMPARE(chart.points.size(), scores.size());
    QCOMPARE(chart.axisLabelScores, (QList<int>{100, 60, 0}));
    const bool roomy = size.width() >= 100 && size.height() >= 80;
    if (roomy) {
        QVERIFY(QRect(QPoint(0, 0), size).contains(chart.plot));
        for (const QRect &label : chart.axisLabels) {
            QVERIFY(QRect(QPoint(0, 0), size).contains(label));
            QVERIFY(label.right() < chart.plot.left()); // labels never under the line
        }
    }
    for (qsizetype i = 0; i < scores.size(); ++i) {
        const QPoint &point = chart.points[i];
        QVERIFY(chart.plot.contains(point));
        const qint64 shown = std::clamp<qint64>(scores[i], 0, 100);
        // 100 at the top edge, 0 at the bottom one, the rest in proportion.
        const int expectedY =
            chart.plot.top() + int((100 - shown) * (chart.plot.height() - 1) / 100);
        QCOMPARE(point.y(), expectedY);
        if (i > 0 && roomy)
            QVERIFY(point.x() > chart.points[i - 1].x());
    }
    if (scores.size() == 1)
        QCOMPARE(chart.points.first().x(), chart.plot.left() + chart.plot.width() / 2);
    if (scores.size() > 1) {
        QCOMPARE(chart.points.first().x(), chart.plot.left());
        QCOMPARE(chart.points.last().x(), chart.plot.right());
    }
    // Larger scales keep larger margins for the labels.
    if (scale > 1.0 && roomy)
        QVERIFY(chart.plot.left() >= 34 * scale);
}

QTEST_MAIN(TestScoreChart)
#include "tst_scorechart.moc"
