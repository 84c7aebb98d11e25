#include "common/DarkRadio.h"

#include <QRadioButton>

QString DarkRadioStyleSheet() {
    // The ring is the border; the dot a radial fill inside it that stops short of the ring.
    return QStringLiteral(
        "QRadioButton::indicator { width: 12px; height: 12px; border: 2px solid #e6eef2;"
        " border-radius: 8px; background: transparent; }"
        "QRadioButton::indicator:checked { background: qradialgradient(cx: 0.5, cy: 0.5,"
        " radius: 0.5, fx: 0.5, fy: 0.5, stop: 0 #ffffff, stop: 0.4 #ffffff,"
        " stop: 0.45 transparent); }"
        "QRadioButton::indicator:hover { border-color: #ffe066; }"
        "QRadioButton::indicator:disabled { border-color: #7a8a94; }"
        "QRadioButton::indicator:checked:disabled { background: qradialgradient(cx: 0.5,"
        " cy: 0.5, radius: 0.5, fx: 0.5, fy: 0.5, stop: 0 #7a8a94, stop: 0.4 #7a8a94,"
        " stop: 0.45 transparent); }");
}

void UseDarkRadioLook(QRadioButton *radio) {
    radio->setStyleSheet(DarkRadioStyleSheet());
}
