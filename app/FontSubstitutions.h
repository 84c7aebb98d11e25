#pragma once

#include <QStringList>

// The windows name their fonts "宋体", "微软雅黑" and "仿宋_GB2312"; each is mapped to the
// installed CJK families that look most like it, so Chinese renders wherever those names are used.
void InstallFontSubstitutions();
// The substitutes for `family` among `installedFamilies`, best first (empty when none fits).
QStringList FontSubstitutes(const QString &family, const QStringList &installedFamilies);
