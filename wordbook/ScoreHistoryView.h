#pragma once

#include "content/MistakesBook.h"

#include <QList>
#include <QRect>
#include <QWidget>

class ProgramContext;
class QListWidget;
class QTreeWidget;

// Where the score line of one paper is drawn in a chart of `size`: the plot with room for the
// score axis on the left and the attempts' dates below, one point per score (oldest at the left;
// scores outside 0..100 at the edge), and the axis labels 0, 60 and 100.
struct ScoreChartGeometry {
    QRect plot;
    QList<QPoint> points;
    QList<QRect> axisLabels; // for 100, 60, 0
    QList<int> axisLabelScores;
};
ScoreChartGeometry LayOutScoreChart(QSize size, const QList<qint64> &scores, qreal scale);

// The line chart of one paper's scores.
class ScoreChart : public QWidget {
    Q_OBJECT
public:
    explicit ScoreChart(QWidget *parent = nullptr);
    void setScores(QList<qint64> scores);
    const QList<qint64> &scores() const { return m_scores; }
    QSize sizeHint() const override { return QSize(360, 180); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<qint64> m_scores;
};

// "成绩记录": the papers handed in; for the chosen one its attempts (date, score, time used) as a
// list and as a line chart. Read afresh whenever it is shown.
class ScoreHistoryView : public QWidget {
    Q_OBJECT
public:
    explicit ScoreHistoryView(ProgramContext &context, QWidget *parent = nullptr);
    void reload();
    QListWidget *papers() const { return m_papers; }
    QTreeWidget *attempts() const { return m_attempts; }
    ScoreChart *chart() const { return m_chart; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showPaper(int row);

    ProgramContext &m_context;
    PaperRecords m_records;
    QList<PaperHistory> m_history;
    QListWidget *m_papers = nullptr;
    QTreeWidget *m_attempts = nullptr;
    ScoreChart *m_chart = nullptr;
};
