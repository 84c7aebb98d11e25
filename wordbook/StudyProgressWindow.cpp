/*
 * Builds the study-progress window, made of a words page (volume chooser, summary line, scrollable
 * chart), a score-history page and a close button. Choosing a volume leads to showVolume, which
 * reads that volume's word file through the program context, hands the counts to ProgressChart and
 * sets the summary from the chart's stored copy. ProgressChart keeps one VolumeProgress. It asks
 * LayOutProgressChart for geometry both when Qt asks its height for a width and when painting, so
 * the height the scroll area gives it matches what is drawn.
 */
#include "wordbook/StudyProgressWindow.h"

#include "content/ContentLayout.h"
#include "context/ProgramContext.h"
#include "wordbook/ScoreHistoryView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// These are the fill colours of the three bars; TrackColor is the unfilled background behind each
// bar.
const QColor PractisedColor(70, 130, 200);
const QColor RateColor(60, 160, 90);
const QColor NewWordColor(230, 140, 40);
const QColor TrackColor(228, 232, 238);

// The scale is the font height divided by 17, never below 1; for example, a 25.5-pixel font gives
// 1.5, and any font up to 17 pixels gives 1.
qreal scaleOf(const QWidget *widget) {
    // Sizes follow the font, so a larger interface font gives larger rows.
    return std::max<qreal>(1.0, QFontMetricsF(widget->font()).height() / 17.0);
}

} // namespace

QString ProgressSummary(const VolumeProgress &progress) {
    if (!progress.readable)
        return QStringLiteral("无法读取这一册的单词文件。");
    const UnitProgress &total = progress.total;
    // A rate of -1 means no answers yet and is shown as a dash rather than "-1%".
    const int rate = total.ratePercent();
    return QStringLiteral("共%1个单词，练习过%2个，答对率%3，生词%4个")
        .arg(total.words)
        .arg(total.practised)
        .arg(rate < 0 ? QStringLiteral("—") : QStringLiteral("%1%").arg(rate))
        .arg(total.newWords);
}

ProgressChart::ProgressChart(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("progress_chart"));
    // Auto-fill with a white Window colour gives the chart a white background inside the scroll
    // area.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
    // Height-for-width lets the resizable scroll area give the chart exactly the height its rows
    // need at the current width.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ProgressChart::setProgress(VolumeProgress progress) {
    m_progress = std::move(progress);
    // A new volume can have a different unit count, so the height hint must be renewed before the
    // repaint.
    updateGeometry();
    update();
}

QSize ProgressChart::sizeHint() const {
    return QSize(600, heightForWidth(600));
}

int ProgressChart::heightForWidth(int width) const {
    return LayOutProgressChart(width, int(m_progress.units.size()), scaleOf(this)).height;
}

void ProgressChart::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // The layout is recomputed from the current width, in the same way as heightForWidth, so the
    // rows drawn fill the height that was granted.
    const ProgressChartGeometry chart =
        LayOutProgressChart(width(), int(m_progress.units.size()), scaleOf(this));
    const QFontMetrics metrics(font());
    // Each label is elided to its rectangle, so a long caption cannot spill into the next column.
    auto text = [&](const QRect &rect, const QString &line, int flags) {
        painter.drawText(rect, flags | Qt::AlignVCenter,
                         metrics.elidedText(line, Qt::ElideRight, rect.width()));
    };
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(palette().color(QPalette::WindowText));
    text(chart.header.caption, QStringLiteral("单元"), Qt::AlignLeft);
    text(chart.header.practised, QStringLiteral("练习过的单词"), Qt::AlignLeft);
    text(chart.header.rate, QStringLiteral("答对率"), Qt::AlignLeft);
    text(chart.header.newWords, QStringLiteral("生词"), Qt::AlignLeft);
    painter.setFont(font());

    // Each bar draws the grey track, then the filled share, then its label inset 4 pixels over
    // both.
    auto bar = [&](const QRect &track, qint64 part, qint64 whole, const QColor &colour,
                   const QString &label) {
        painter.fillRect(track, TrackColor);
        painter.fillRect(BarRect(track, part, whole), colour);
        painter.setPen(palette().color(QPalette::WindowText));
        text(track.adjusted(4, 0, -4, 0), label, Qt::AlignLeft);
    };
    // Both bounds are checked, though the layout was built from the same unit count.
    for (qsizetype i = 0; i < chart.rows.size() && i < m_progress.units.size(); ++i) {
        const ProgressRowGeometry &row = chart.rows[i];
        const UnitProgress &unit = m_progress.units[i];
        painter.setPen(palette().color(QPalette::WindowText));
        text(row.caption, unit.caption, Qt::AlignLeft);
        bar(row.practised, unit.practised, unit.words, PractisedColor,
            QStringLiteral("%1 / %2").arg(unit.practised).arg(unit.words));
        const int rate = unit.ratePercent();
        // The rate bar fills rate out of 100; before any answer, the rate is drawn as an empty bar
        // labelled "未练习".
        bar(row.rate, std::max(rate, 0), 100, RateColor,
            rate < 0 ? QStringLiteral("未练习") : QStringLiteral("%1%").arg(rate));
        // New words are measured against all the unit's words, not the practised ones.
        bar(row.newWords, unit.newWords, unit.words, NewWordColor, QString::number(unit.newWords));
    }
}

StudyProgressWindow::StudyProgressWindow(ProgramContext &context, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_context(context) {
    setObjectName(QStringLiteral("frm_xxjd"));
    setWindowTitle(QStringLiteral("学习进度"));
    // Two pages: the words of a volume, and the papers' score history.
    auto *outer = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("tab_xxjd"));
    outer->addWidget(m_pages);
    auto *wordsPage = new QWidget(m_pages);
    wordsPage->setAccessibleName(QStringLiteral("单词进度"));
    auto *layout = new QVBoxLayout(wordsPage);
    auto *top = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("教材："), wordsPage);
    m_volumes = new QComboBox(wordsPage);
    m_volumes->setObjectName(QStringLiteral("cmb_volume"));
    // Items are added in order from volume 1, so index volume - 1 holds that volume, which is what
    // showVolume relies on.
    for (int volume = 1; volume <= VolumeCount; ++volume)
        m_volumes->addItem(VolumeName(volume), volume);
    label->setBuddy(m_volumes);
    top->addWidget(label);
    top->addWidget(m_volumes);
    top->addStretch();
    layout->addLayout(top);

    m_summary = new QLabel(wordsPage);
    m_summary->setObjectName(QStringLiteral("lbl_summary"));
    m_summary->setWordWrap(true);
    layout->addWidget(m_summary);

    m_scroll = new QScrollArea(wordsPage);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_chart = new ProgressChart;
    // The scroll area takes ownership of the parentless chart here.
    m_scroll->setWidget(m_chart);
    layout->addWidget(m_scroll, 1);
    m_pages->addTab(wordsPage, QStringLiteral("单词进度"));
    m_scores = new ScoreHistoryView(context, m_pages);
    m_scores->setAccessibleName(QStringLiteral("成绩记录"));
    m_pages->addTab(m_scores, QStringLiteral("成绩记录"));
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("btn_close"));
    bottom->addWidget(close);
    outer->addLayout(bottom);

    // This is connected after the items are added, so the index change from the first addItem
    // reads nothing; the chart stays empty until showVolume runs.
    connect(m_volumes, &QComboBox::currentIndexChanged, this,
            [this](int index) { showVolume(m_volumes->itemData(index).toInt()); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    resize(720, 520);
}

void StudyProgressWindow::showVolume(int volume) {
    // If the combo box shows another volume, changing it emits the signal, which calls back here
    // with a matching index and does the reading. If that volume is already shown, it is read
    // again directly, so the call also refreshes the view.
    volume = std::clamp(volume, 1, VolumeCount);
    if (m_volumes->currentIndex() != volume - 1) {
        m_volumes->setCurrentIndex(volume - 1); // comes back here through the signal
        return;
    }
    m_chart->setProgress(ReadVolumeProgress(m_context.layout().wordFile(volume), volume,
                                            UnitCaptions(m_context.tree, volume)));
    // The summary uses the chart's stored copy because the progress value was moved into the
    // chart.
    m_summary->setText(ProgressSummary(m_chart->progress()));
}
