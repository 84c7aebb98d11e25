#pragma once

#include <QFont>
#include <QStringList>

// English words, phonetics and typed answers are drawn in a Latin family: the interface's CJK
// family draws Latin punctuation full width, so "don’t" would read "don’ t".

// The installed families that stand in for the Latin "Arial" the windows name, best first.
QStringList LatinFamilies(const QStringList &installedFamilies);

// `base` with the same size and weight, its Latin letters in the best installed Latin family and
// anything that family lacks (Chinese in a mixed text) in base's own families. `base` itself when
// no Latin family is installed.
QFont EnglishFont(const QFont &base);
