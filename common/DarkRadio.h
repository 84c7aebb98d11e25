#pragma once

#include <QString>

class QRadioButton;

// Radio buttons on the drills' dark backgrounds. The platform look fills an unchosen button white
// and gives a chosen one a dark dot, which on a dark window reads the wrong way round: with this
// look an unchosen button is a light ring and a chosen one a light ring round a light dot.
QString DarkRadioStyleSheet();
void UseDarkRadioLook(QRadioButton *radio);
