#include "testpaper/PaperToolIcons.h"

#include <QPainter>
#include <QPixmap>

namespace {

// Draws one toolbar picture on a 50 x 50 grid.
void DrawToolIcon(QPainter &painter, ToolIcon kind) {
    const QColor ink(40, 70, 120);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    switch (kind) {
    case ToolIcon::Submit: // a paper with a tick
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(10, 5, 28, 38));
        painter.setPen(QPen(QColor(20, 150, 60), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(QPolygonF({QPointF(18, 30), QPointF(26, 38), QPointF(44, 16)}));
        break;
    case ToolIcon::Print: // a printer with its sheet
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(15, 5, 20, 14));
        painter.setBrush(QColor(190, 205, 225));
        painter.drawRoundedRect(QRectF(5, 18, 40, 18), 3, 3);
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(14, 30, 22, 15));
        break;
    case ToolIcon::Background: // a palette of colours
        painter.setBrush(QColor(240, 225, 190));
        painter.drawEllipse(QRectF(5, 8, 40, 34));
        for (const auto &[at, colour] : {std::pair{QPointF(16, 18), QColor(220, 50, 50)},
                                         std::pair{QPointF(27, 14), QColor(240, 190, 30)},
                                         std::pair{QPointF(37, 21), QColor(40, 160, 70)},
                                         std::pair{QPointF(33, 32), QColor(50, 110, 220)}}) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            painter.drawEllipse(at, 4.5, 4.5);
        }
        break;
    case ToolIcon::Pad: // a pen writing on a pad
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(5, 10, 32, 34), 3, 3);
        painter.drawLine(QPointF(11, 34), QPointF(24, 34));
        painter.setPen(QPen(QColor(200, 80, 40), 6, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(44, 6), QPointF(26, 30));
        break;
    case ToolIcon::Help: // an "i" in a circle
        painter.setBrush(QColor(60, 120, 210));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QRectF(5, 5, 40, 40));
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(25, 15), 3.5, 3.5);
        painter.drawRoundedRect(QRectF(21.5, 21, 7, 17), 2, 2);
        break;
    case ToolIcon::Keep: // a disk to keep the answers on
        painter.setBrush(QColor(90, 130, 200));
        painter.drawRoundedRect(QRectF(7, 7, 36, 36), 4, 4);
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(14, 7, 20, 13));
        painter.setBrush(QColor(230, 235, 245));
        painter.drawRect(QRectF(13, 27, 24, 16));
        break;
    case ToolIcon::Exit: // a door and an arrow out of it
        painter.setBrush(QColor(190, 205, 225));
        painter.drawRect(QRectF(6, 5, 22, 40));
        painter.setPen(QPen(QColor(200, 50, 50), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawLine(QPointF(20, 25), QPointF(44, 25));
        painter.drawPolyline(QPolygonF({QPointF(36, 17), QPointF(44, 25), QPointF(36, 33)}));
        break;
    }
}

} // namespace

// A toolbar icon at the bar's full 50 x 50, and twice that for scaled screens, so the six buttons
// look alike (standard icons come in a few small sizes and are never drawn larger).
QIcon ToolbarIcon(ToolIcon kind) {
    QIcon icon;
    for (int side : {ToolbarIconSide, 2 * ToolbarIconSide}) {
        QPixmap picture(side, side);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.scale(qreal(side) / ToolbarIconSide, qreal(side) / ToolbarIconSide);
        DrawToolIcon(painter, kind);
        painter.end();
        icon.addPixmap(picture);
    }
    return icon;
}
