/*
 * A QLabel that switches its text colour between a normal and a hover colour as the pointer enters
 * and leaves. It emits clicked() only for a left press and a left release that both happen over
 * it. Every colour change goes through applyColor, which edits only the palette's WindowText role.
 * m_pressed carries the press from mousePressEvent to mouseReleaseEvent. The two icons are painted
 * once into double-resolution pixmaps and cached.
 */
#include "lessons/HoverLabel.h"

#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

HoverLabel::HoverLabel(const QColor &normal, const QColor &hover, QWidget *parent)
    : QLabel(parent) {
    setColors(normal, hover);
}

void HoverLabel::setColors(const QColor &normal, const QColor &hover) {
    m_normal = normal;
    m_hover = hover;
    // Picks the colour for where the pointer is now, so new colours set while hovered show the
    // hover colour straight away.
    applyColor(underMouse() ? m_hover : m_normal);
}

void HoverLabel::applyColor(const QColor &color) {
    QPalette palette = this->palette();
    // An equal colour returns early, so repeated enter and leave events cause no needless
    // setPalette.
    if (palette.color(QPalette::WindowText) == color)
        return;
    palette.setColor(QPalette::WindowText, color);
    setPalette(palette);
}

void HoverLabel::enterEvent(QEnterEvent *event) {
    applyColor(m_hover);
    QLabel::enterEvent(event);
}

void HoverLabel::leaveEvent(QEvent *event) {
    applyColor(m_normal);
    QLabel::leaveEvent(event);
}

void HoverLabel::mousePressEvent(QMouseEvent *event) {
    // Any press other than the left button clears the flag, so a left press followed by a right
    // press gives no click.
    m_pressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void HoverLabel::mouseReleaseEvent(QMouseEvent *event) {
    // A click needs a recorded left press, a left release, and the release point inside the label.
    // Releasing after dragging outside cancels it.
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    // clicked is emitted last, after m_pressed is reset and the base handler has run.
    if (click)
        Q_EMIT clicked();
}

namespace {

// Makes a transparent pixmap twice the logical size with device pixel ratio 2, so painting uses
// logical coordinates. For example, canvas(20) is 40x40 pixels drawn as 20x20.
QPixmap canvas(int size) {
    QPixmap pixmap(size * 2, size * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

QIcon SpeakerIcon() {
    // The static lambda draws the icon on the first call only; every later call returns the same
    // QIcon.
    static const QIcon icon = [] {
        QPixmap pixmap = canvas(20);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath body;
        body.moveTo(2, 7);
        body.lineTo(6, 7);
        body.lineTo(11, 3);
        body.lineTo(11, 17);
        body.lineTo(6, 13);
        body.lineTo(2, 13);
        body.closeSubpath();
        p.fillPath(body, QColor(255, 214, 64));
        p.setPen(QPen(QColor(255, 214, 64), 1.6, Qt::SolidLine, Qt::RoundCap));
        // Qt arc angles are in sixteenths of a degree, so this arc starts at -50° and spans 100°,
        // ending at 50° on the right side.
        p.drawArc(QRectF(9, 6, 6, 8), -50 * 16, 100 * 16);
        p.drawArc(QRectF(9, 3, 10, 14), -50 * 16, 100 * 16);
        return QIcon(pixmap);
    }();
    return icon;
}

QIcon NewWordIcon() {
    static const QIcon icon = [] {
        QPixmap pixmap = canvas(25);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(30, 60, 90), 1.2));
        p.setBrush(QColor(255, 244, 214));
        p.drawRoundedRect(QRectF(3, 3, 17, 20), 2, 2);
        p.setBrush(QColor(224, 49, 49));
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(3, 3, 4, 20));
        p.setPen(QPen(QColor(47, 158, 68), 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(13.5, 8), QPointF(13.5, 18));
        p.drawLine(QPointF(8.5, 13), QPointF(18.5, 13));
        return QIcon(pixmap);
    }();
    return icon;
}
