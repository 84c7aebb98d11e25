/*
 * Moves a window with OffscreenShiftedLeft and hides it, keeping its position and maximized state
 * in dynamic properties; RestoreFromOffscreen reads them to put it back and show it.
 */
#include "context/OffscreenShift.h"

#include <QVariant>
#include <QWidget>

namespace {
const char *const ShiftedFromProperty = "veltaroShiftedFrom";
const char *const ShiftedMaximizedProperty = "veltaroShiftedMaximized";
} // namespace

void ShiftOffscreen(QWidget *window, int amount) {
    if (!window)
        return;
    window->setProperty(ShiftedFromProperty, window->pos());
    window->setProperty(ShiftedMaximizedProperty, window->isMaximized());
    window->move(OffscreenShiftedLeft(window->x(), amount), window->y());
    window->hide();
}

void RestoreFromOffscreen(QWidget *window, int amount) {
    if (!window)
        return;
    const QVariant from = window->property(ShiftedFromProperty);
    // With no stored position (never shifted, or already restored), the window is only moved again
    // by OffscreenShiftedLeft and is not shown.
    if (!from.isValid()) {
        window->move(OffscreenShiftedLeft(window->x(), amount), window->y());
        return;
    }
    const bool wasMaximized = window->property(ShiftedMaximizedProperty).toBool();
    window->setProperty(ShiftedFromProperty, QVariant());
    window->setProperty(ShiftedMaximizedProperty, QVariant());
    window->move(from.toPoint());
    if (wasMaximized)
        window->showMaximized();
    else
        window->show();
}
