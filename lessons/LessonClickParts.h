#pragma once

// The small widgets of the click-to-read viewer's page (the picture, the invisible regions, the
// frame and the bubble over them) and what its window and its region handling share.

#include "common/InstalledFont.h"
#include "lessons/LessonClickWindow.h"
#include "lessons/LessonPages.h"

#include <QEnterEvent>
#include <QEvent>
#include <QFont>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>
#include <functional>

namespace LessonClickParts {

inline const QColor NoteBubbleColor(0, 128, 128);
inline const QColor SizedBubbleColor(191, 0, 0);
constexpr int RegionLabelCount = MaxRegionsPerPage;
constexpr int GridCellSize = 60;

// The page picture, stretched to its size. The stretched copy is made once per picture and size,
// so that scrolling and hovering repaint without scaling again.
class PagePicture : public QWidget {
public:
    explicit PagePicture(QWidget *parent)
        : QWidget(parent) {
        setObjectName(QStringLiteral("imgshow"));
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    void setImage(const QImage &image) {
        m_image = image;
        m_scaled = QPixmap();
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        if (m_image.isNull()) {
            painter.fillRect(rect(), Qt::black);
            return;
        }
        if (m_scaled.size() != size())
            m_scaled = QPixmap::fromImage(
                m_image.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        painter.drawPixmap(0, 0, m_scaled);
    }

private:
    QImage m_image;
    QPixmap m_scaled;
};

// A region: invisible, with the hand cursor; it reports the pointer and clicks to the viewer.
class RegionSpot : public QWidget {
public:
    RegionSpot(int number, LessonClickWindow *viewer, QWidget *parent)
        : QWidget(parent)
        , m_number(number)
        , m_viewer(viewer) {
        setObjectName(QStringLiteral("lbl%1").arg(number));
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_NoSystemBackground);
        hide();
    }

protected:
    void enterEvent(QEnterEvent *) override { m_viewer->regionEntered(m_number); }
    void leaveEvent(QEvent *) override { m_viewer->regionLeft(); }
    void mouseReleaseEvent(QMouseEvent *event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_viewer->regionClicked(m_number);
    }

private:
    int m_number;
    LessonClickWindow *m_viewer;
};

// The highlight frame: a red outline, solid and rounded or dotted.
class RegionFrame : public QWidget {
public:
    explicit RegionFrame(QWidget *parent)
        : QWidget(parent) {
        setObjectName(QStringLiteral("shpshow"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }
    void setDotted(bool dotted) {
        m_dotted = dotted;
        update();
    }
    bool dotted() const { return m_dotted; }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(Qt::red, 3, m_dotted ? Qt::DotLine : Qt::SolidLine);
        painter.setPen(pen);
        const QRectF inner = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
        if (m_dotted)
            painter.drawRect(inner);
        else
            painter.drawRoundedRect(inner, 8, 8);
    }

private:
    bool m_dotted = false;
};

// The bubble's rounded box.
class BubbleBox : public QWidget {
public:
    explicit BubbleBox(QWidget *parent)
        : QWidget(parent) {
        setObjectName(QStringLiteral("shpTrans"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }
    void setColor(const QColor &color) {
        m_color = color;
        update();
    }
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
    }

private:
    QColor m_color;
};

inline QPushButton *pageButton(const QString &name, const QString &caption, QWidget *parent) {
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

inline QFont bubbleFont(int pointSize) {
    QFont font = InstalledFont(QStringLiteral("微软雅黑"));
    font.setPointSize(pointSize);
    return font;
}

} // namespace LessonClickParts
