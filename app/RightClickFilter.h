#pragma once

#include <QObject>

// Installed on the application: right button presses and releases are dropped before any widget
// sees them, and so are context-menu requests, so no window of the program opens a context menu
// (tree, text boxes and read-only texts included).
class RightClickFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
