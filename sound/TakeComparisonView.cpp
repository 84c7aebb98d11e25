/*
 * Paints the model lane above the take lane, each beside its label, at positions from
 * LayOutComparisonLanes. Each lane reduces the curves to columns one pixel apart via LaneColumns,
 * fills a translucent step shape for loudness and draws pitch as 2-pixel polylines broken at NaN
 * columns. setCurves stores a copy and schedules a repaint. The height hint follows the font, so a
 * font change re-runs layout.
 */
#include "sound/TakeComparisonView.h"

#include "sound/ComparisonLayout.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

void drawLane(QPainter &painter, const QRect &lane, const std::vector<float> &loudness,
              const std::vector<float> &pitch, const QColor &colour) {
    painter.fillRect(lane, QColor(0xf6, 0xf7, 0xf9));
    painter.setPen(QColor(0xd0, 0xd4, 0xda));
    painter.drawRect(lane.adjusted(0, 0, -1, -1));
    const QRect inside = lane.adjusted(1, 1, -1, -1);
    // Columns are sized to the area inside the one-pixel border; with no columns the lane shows
    // only its frame.
    const std::vector<LaneColumn> columns = LaneColumns(loudness, pitch, inside.width());
    if (columns.empty())
        return;
    // Loudness, from the lane's foot upward.
    QPainterPath shape;
    shape.moveTo(inside.left(), inside.bottom() + 1);
    for (size_t c = 0; c < columns.size(); ++c) {
        // Loudness 0..1 maps to at most two pixels short of the full height: an inside height of
        // 40 and loudness 0.5 put the top 19 pixels above the foot.
        const double top = inside.bottom() + 1 - columns[c].loudness * (inside.height() - 2);
        // Two points per column make a flat one-pixel step rather than a slope between columns.
        shape.lineTo(inside.left() + double(c), top);
        shape.lineTo(inside.left() + double(c) + 1, top);
    }
    shape.lineTo(inside.right() + 1, inside.bottom() + 1);
    shape.closeSubpath();
    QColor fill = colour;
    fill.setAlpha(90);
    painter.fillPath(shape, fill);
    // Pitch, broken where the voice is unvoiced.
    painter.setPen(QPen(colour.darker(140), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPolygon run;
    const auto flush = [&] {
        // A polyline needs two points, so a run of a single voiced column draws nothing.
        if (run.size() > 1)
            painter.drawPolyline(run);
        run.clear();
    };
    for (size_t c = 0; c < columns.size(); ++c) {
        if (std::isnan(columns[c].pitch)) {
            flush();
            continue;
        }
        run.append(QPoint(inside.left() + int(c),
                          inside.top() + PitchY(columns[c].pitch, inside.height())));
    }
    flush();
}

} // namespace

TakeComparisonView::TakeComparisonView(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("pnlCompare"));
    setAccessibleName(QStringLiteral("发音对比图"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString TakeComparisonView::ModelLabel() {
    return QStringLiteral("原声");
}
QString TakeComparisonView::TakeLabel() {
    return QStringLiteral("我的");
}

void TakeComparisonView::setCurves(const TakeCurves &curves) {
    m_curves = curves;
    setAccessibleDescription(
        QStringLiteral("上：原声，下：我的录音。填充表示响度，线条表示音高。"));
    update();
}

QSize TakeComparisonView::sizeHint() const {
    // The 160 width is only a hint; with the Fixed vertical policy, the font-derived height is
    // what layouts keep.
    return QSize(160, ComparisonViewHeight(fontMetrics().height()));
}

void TakeComparisonView::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    // Label widths and the height hint depend on the font, so the layout must recompute them.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
}

void TakeComparisonView::draw(QPainter &painter, QSize size) const {
    const QFontMetrics metrics = painter.fontMetrics();
    // Both labels get the wider label's width, so both lanes start at the same x.
    const int labelWidth =
        std::max(metrics.horizontalAdvance(ModelLabel()), metrics.horizontalAdvance(TakeLabel()));
    const ComparisonLanes lanes = LayOutComparisonLanes(size, labelWidth);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(lanes.modelLabel, Qt::AlignLeft | Qt::AlignVCenter, ModelLabel());
    painter.drawText(lanes.takeLabel, Qt::AlignLeft | Qt::AlignVCenter, TakeLabel());
    drawLane(painter, lanes.modelLane, m_curves.modelLoudness, m_curves.modelPitch,
             QColor(0x1c, 0x7e, 0xd6));
    drawLane(painter, lanes.takeLane, m_curves.takeLoudness, m_curves.takePitch,
             QColor(0xe8, 0x59, 0x0c));
}

void TakeComparisonView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setFont(font());
    draw(painter, size());
}
