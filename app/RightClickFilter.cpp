/*
 * Swallows right-button presses, releases and double clicks, and every context-menu request, by
 * returning true; all other events go on to QObject's own filter.
 */
#include "app/RightClickFilter.h"

#include <QEvent>
#include <QMouseEvent>

bool RightClickFilter::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton)
            return true;
        break;
    }
    case QEvent::ContextMenu:
        return true;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
