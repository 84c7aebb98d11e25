#pragma once

#include <QFont>
#include <QString>

// The family printed pages use: the print copy of the CJK font made with the build when it could
// be loaded (its character map leaves out the radical blocks, so a PDF's text copies as the
// characters printed), else "微软雅黑".
QString PrintFontFamily();
// Loads the print font from `folder` (once); false when there is none there.
bool LoadPrintFont(const QString &folder);
// The print font at a print size in points, taken at 96 dots per inch so that every device lays
// a page out alike.
QFont PrintFont(int points);
