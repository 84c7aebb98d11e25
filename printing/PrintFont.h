#pragma once

#include <QFont>
#include <QString>

// The family printed pages use: the print copy of the CJK font compiled into the program (its
// character map leaves out the radical blocks, so a PDF's text copies as the characters printed),
// or "微软雅黑" in a build made without it.
QString PrintFontFamily();
// The print font at a print size in points, taken at 96 dots per inch so that every device lays
// a page out alike.
QFont PrintFont(int points);
