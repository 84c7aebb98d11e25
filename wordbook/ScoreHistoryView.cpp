/*
 * Lists the papers handed in with their attempt counts; for the one selected, it shows each
 * attempt's date, score and time in a tree and draws the scores as a line. reload runs on every
 * show: it reads the records through PaperRecordsStore, and ScoreHistory groups them into
 * m_history. m_history holds pointers into m_records, so the two are replaced together. A row
 * change calls showPaper, which fills the tree and gives the scores to ScoreChart. ScoreChart
 * computes its geometry with LayOutScoreChart on each paint.
 */
#include "wordbook/ScoreHistoryView.h"

#include "content/ContentLayout.h"
#include "context/PaperRecordsStore.h"
#include "context/ProgramContext.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QColor LineColour(50, 110, 200);
const QColor GridColour(220, 225, 232);

// The volume's name for a paper folder "book13" .. "book17", else the folder.
QString VolumeOfFolder(const QString &bookFolder) {
    // mid(4) drops the first four characters, so "book13" gives 13 for VolumeOfBook. A non-number,
    // or a volume with an empty name, falls back to the folder text.
    bool ok = false;
    const int book = bookFolder.mid(4).toInt(&ok);
    const QString name = ok ? VolumeName(VolumeOfBook(book)) : QString();
    return name.isEmpty() ? bookFolder : name;
}

} // namespace

ScoreChartGeometry LayOutScoreChart(QSize size, const QList<qint64> &scores, qreal scale) {
    ScoreChartGeometry chart;
    const int labelWidth = qRound(34 * scale);
    const int labelHeight = qRound(16 * scale);
    const int margin = qRound(8 * scale);
    // The plot leaves room for the axis labels on the left and a margin around it. Each side is at
    // least 1 pixel even in a tiny widget.
    chart.plot = QRect(labelWidth + margin, margin + labelHeight / 2,
                       std::max(1, size.width() - labelWidth - 2 * margin),
                       std::max(1, size.height() - 2 * margin - labelHeight));
    const QRect &plot = chart.plot;
    auto yOf = [&plot](qint64 score) {
        // Scores are clamped to 0..100, with 100 at the top. For a plot 101 high, a score of 60
        // lands at top + 40 × 100 / 100 = top + 40.
        const qint64 clamped = std::clamp<qint64>(score, 0, 100);
        return plot.top() + int((100 - clamped) * (plot.height() - 1) / 100);
    };
    // Gridlines and labels stand at 100, 60 and 0, each label centred on its score's height.
    for (int score : {100, 60, 0}) {
        chart.axisLabelScores.append(score);
        chart.axisLabels.append(QRect(0, yOf(score) - labelHeight / 2, labelWidth, labelHeight));
    }
    const qsizetype count = scores.size();
    for (qsizetype i = 0; i < count; ++i) {
        // One attempt stands in the middle; more spread from edge to edge.
        const int x = count == 1 ? plot.left() + plot.width() / 2
                                 : plot.left() + int(i * (plot.width() - 1) / (count - 1));
        chart.points.append(QPoint(x, yOf(scores[i])));
    }
    return chart;
}

ScoreChart::ScoreChart(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("score_chart"));
    setAccessibleName(QStringLiteral("成绩曲线"));
    setMinimumHeight(120);
    // A white window colour, filled automatically, gives the chart a white background under the
    // painting.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
}

void ScoreChart::setScores(QList<qint64> scores) {
    m_scores = std::move(scores);
    QStringList spoken;
    for (qint64 score : std::as_const(m_scores))
        spoken.append(QString::number(score));
    // The scores are also given as the accessible description, so a screen reader hears the values
    // the line shows.
    setAccessibleDescription(QStringLiteral("各次成绩：") + spoken.join(QStringLiteral("，")));
    update();
}

void ScoreChart::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // Sizes grow with the font, relative to a height of 17, and never shrink below scale 1. A font
    // 25.5 high gives scale 1.5 and labels 51 wide.
    const qreal scale = std::max<qreal>(1.0, QFontMetricsF(font()).height() / 17.0);
    const ScoreChartGeometry chart = LayOutScoreChart(size(), m_scores, scale);
    painter.setPen(GridColour);
    painter.drawRect(chart.plot.adjusted(0, 0, -1, -1));
    for (qsizetype i = 0; i < chart.axisLabels.size(); ++i) {
        const QRect &label = chart.axisLabels[i];
        painter.setPen(GridColour);
        // Each gridline runs through the centre of its axis label.
        painter.drawLine(chart.plot.left(), label.center().y(), chart.plot.right(),
                         label.center().y());
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(chart.axisLabelScores[i]) + QStringLiteral(" "));
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(LineColour, 2 * scale));
    painter.drawPolyline(chart.points.constData(), int(chart.points.size()));
    painter.setBrush(LineColour);
    // Each attempt is also marked with a dot of radius 3 × scale.
    for (const QPoint &point : chart.points)
        painter.drawEllipse(QPointF(point), 3 * scale, 3 * scale);
}

ScoreHistoryView::ScoreHistoryView(ProgramContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context) {
    setObjectName(QStringLiteral("pnl_cjjl"));
    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    auto *papersLabel = new QLabel(QStringLiteral("做过的试卷："), this);
    m_papers = new QListWidget(this);
    m_papers->setObjectName(QStringLiteral("lst_papers"));
    m_papers->setAccessibleName(QStringLiteral("做过的试卷"));
    papersLabel->setBuddy(m_papers);
    left->addWidget(papersLabel);
    left->addWidget(m_papers, 1);
    // The paper list takes two parts of the width; the tree and chart take three.
    layout->addLayout(left, 2);
    auto *right = new QVBoxLayout;
    m_attempts = new QTreeWidget(this);
    m_attempts->setObjectName(QStringLiteral("tree_attempts"));
    m_attempts->setAccessibleName(QStringLiteral("每次的成绩"));
    m_attempts->setRootIsDecorated(false);
    m_attempts->setHeaderLabels(
        {QStringLiteral("日期"), QStringLiteral("成绩"), QStringLiteral("用时")});
    m_attempts->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    right->addWidget(m_attempts, 1);
    m_chart = new ScoreChart(this);
    right->addWidget(m_chart, 1);
    layout->addLayout(right, 3);
    // Picking a paper fills the tree and the chart through showPaper.
    connect(m_papers, &QListWidget::currentRowChanged, this, &ScoreHistoryView::showPaper);
}

void ScoreHistoryView::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Reloading on every show picks up papers handed in since the last time.
    reload();
}

void ScoreHistoryView::reload() {
    const std::optional<PaperRecords> records =
        PaperRecordsStore(m_context, this).read(QStringLiteral("成绩记录现在不能显示。"));
    // A failed read shows its message and leaves an empty history.
    m_records = records ? *records : PaperRecords();
    m_history = ScoreHistory(m_records); // points into m_records
    m_papers->clear();
    for (const PaperHistory &paper : std::as_const(m_history))
        m_papers->addItem(QStringLiteral("%1 %2（%3次）")
                              .arg(VolumeOfFolder(paper.book), paper.paper)
                              .arg(paper.attempts.size()));
    // With no history, a single disabled placeholder row is listed. showPaper(-1) leaves the tree
    // and chart empty.
    if (m_history.isEmpty()) {
        m_papers->addItem(QStringLiteral("还没有交过试卷。"));
        m_papers->item(0)->setFlags(Qt::NoItemFlags);
        showPaper(-1);
        return;
    }
    // Selecting the first row shows that paper through the connected showPaper.
    m_papers->setCurrentRow(0);
}

void ScoreHistoryView::showPaper(int row) {
    m_attempts->clear();
    QList<qint64> scores;
    // Rows outside m_history, such as -1, give an empty tree and a chart with no scores.
    if (row >= 0 && row < m_history.size()) {
        for (const PaperAttempt *attempt : std::as_const(m_history[row].attempts)) {
            new QTreeWidgetItem(m_attempts,
                                {attempt->time.toString(QStringLiteral("yyyy年M月d日 HH:mm")),
                                 QStringLiteral("%1分").arg(attempt->score),
                                 DurationText(attempt->seconds)});
            scores.append(attempt->score);
        }
    }
    m_chart->setScores(scores);
}
