/*
 * Holds three panel texts and paints them side by side: the first two centred in fixed-width cells
 * in the widget's font, the third in bold 10-point type, left-aligned and elided to the width left
 * over. The third text's width is measured on demand and cached until its text or the font
 * changes. setPanelText, resizeEvent and changeEvent each recompute the tooltip, which carries the
 * full third text only while the drawn one is cut short.
 */
#include "app/StatusPanels.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

StatusPanels::StatusPanels(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("sb_state_panels"));
}

void StatusPanels::setPanelText(int panel, const QString &text) {
    // Out-of-range panels and unchanged text return early, so setting the same text again causes
    // no repaint.
    if (panel < 0 || panel >= m_texts.size() || m_texts[panel] == text)
        return;
    m_texts[panel] = text;
    if (panel == 2) {
        m_panel2Advance = -1;
        updateTooltip();
    }
    update();
}

std::array<QRect, 3> StatusPanels::PanelRects(QSize size) {
    // The third panel starts at 122 + 200 = 322; in a 900-pixel bar it is 578 wide, and in a bar
    // narrower than 322 its width is 0.
    const int left2 = PanelWidths[0] + PanelWidths[1];
    return {QRect(0, 0, PanelWidths[0], size.height()),
            QRect(PanelWidths[0], 0, PanelWidths[1], size.height()),
            QRect(left2, 0, qMax(0, size.width() - left2), size.height())};
}

QString StatusPanels::FittedPanel2Text(const QString &text, const QFontMetrics &metrics,
                                       int width) {
    return metrics.horizontalAdvance(text) <= width
               ? text
               : metrics.elidedText(text, Qt::ElideRight, width);
}

QFont StatusPanels::panel2Font() const {
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSize(10);
    return bold;
}

QString StatusPanels::fittedPanel2Text(int width) const {
    const QFontMetrics metrics(panel2Font());
    if (m_panel2Advance < 0)
        m_panel2Advance = metrics.horizontalAdvance(m_texts[2]);
    return m_panel2Advance <= width ? m_texts[2]
                                    : metrics.elidedText(m_texts[2], Qt::ElideRight, width);
}

// The text is drawn 2 pixels in from the panel's left edge.
QString StatusPanels::shownPanel2Text() const {
    // The 4 matches the 2-pixel insets that paintEvent applies on both sides.
    return fittedPanel2Text(PanelRects(size())[2].width() - 4);
}

void StatusPanels::updateTooltip() {
    const QString shown = shownPanel2Text();
    setToolTip(shown == m_texts[2] ? QString() : m_texts[2]);
}

void StatusPanels::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    updateTooltip();
}

void StatusPanels::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        m_panel2Advance = -1;
        updateTooltip();
    }
}

QSize StatusPanels::sizeHint() const {
    return {PanelWidths[0] + PanelWidths[1] + PanelWidths[2], 30};
}

void StatusPanels::paintEvent(QPaintEvent *) {
    QPainter p(this);
    const auto rects = PanelRects(size());
    for (int panel = 0; panel < 3; ++panel) {
        const QRect &r = rects[panel];
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(r.topRight(), r.bottomRight());
        if (panel < 2) {
            p.setPen(palette().color(QPalette::WindowText));
            p.setFont(font());
            p.drawText(r.adjusted(2, 0, -2, 0), Qt::AlignCenter, m_texts[panel]);
        } else {
            // The colour flips on every paint, whatever triggered it.
            m_red = !m_red;
            m_lastColor = m_red ? QColor(Qt::red) : QColor(Qt::blue);
            p.setFont(panel2Font());
            p.setPen(m_lastColor);
            p.drawText(r.adjusted(2, 6, -2, 0), Qt::AlignLeft | Qt::AlignTop, shownPanel2Text());
        }
    }
}
