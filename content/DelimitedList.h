#pragma once

#include <QStringList>

// Splits a list whose items are separated by commas and by blanks; an item in double quotes may
// hold commas and blanks ("" inside quotes is one quote). Blanks around a comma belong to the
// separator, two commas in a row enclose an empty item, and a trailing comma ends with one.
QStringList SplitDelimited(const QString &text);
