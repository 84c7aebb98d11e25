#include "app/StatusPanels.h"

#include <QPainter>

StatusPanels::StatusPanels(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("sb_state_panels"));
}

void StatusPanels::setPanelText(int panel, const QString &text) {
    if (panel < 0 || panel >= m_texts.size() || m_texts[panel] == text)
        return;
    m_texts[panel] = text;
    update();
}

QSize StatusPanels::sizeHint() const {
    return {PanelWidths[0] + PanelWidths[1] + PanelWidths[2], 30};
}

void StatusPanels::paintEvent(QPaintEvent *) {
    QPainter p(this);
    int left = 0;
    for (int panel = 0; panel < 3; ++panel) {
        const QRect r(left, 0, PanelWidths[panel], height());
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(r.topRight(), r.bottomRight());
        if (panel < 2) {
            p.setPen(palette().color(QPalette::WindowText));
            p.setFont(font());
            p.drawText(r.adjusted(2, 0, -2, 0), Qt::AlignCenter, m_texts[panel]);
        } else {
            m_red = !m_red;
            m_lastColor = m_red ? QColor(Qt::red) : QColor(Qt::blue);
            QFont bold = font();
            bold.setBold(true);
            bold.setPointSize(10);
            p.setFont(bold);
            p.setPen(m_lastColor);
            p.drawText(r.adjusted(2, 6, 0, 0), Qt::AlignLeft | Qt::AlignTop, m_texts[panel]);
        }
        left += PanelWidths[panel];
    }
}
