#pragma once

#include <QLabel>
#include <QMouseEvent>
#include <functional>

// A label that acts on a left click released over it (labels that tick their control, or play
// the word they show).
class ClickableLabel : public QLabel {
public:
    ClickableLabel(const QString &name, std::function<void()> onClick, QWidget *parent)
        : QLabel(parent)
        , m_onClick(std::move(onClick)) {
        setObjectName(name);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override {
        QLabel::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onClick();
    }

private:
    std::function<void()> m_onClick;
};
