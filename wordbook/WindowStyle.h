#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QWidget>

// Small styling steps the new-word windows share.

// The colour of a label's or button's text.
inline void setTextColor(QWidget *widget, const QColor &color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    // A control that cannot be used must look so on the dark panels too.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, color.darker(180));
    widget->setPalette(palette);
}

// `font` at a pixel size, bold or not.
inline QFont sized(QFont font, int pixels, bool bold = false) {
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Controls made while their window is being shown would appear only after the next event; this
// shows them at once (those hidden on purpose stay hidden).
inline void showControlsMadeWhileShowing(QWidget *window) {
    for (QWidget *child : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow() && !child->testAttribute(Qt::WA_WState_ExplicitShowHide))
            child->show();
}
