#pragma once

#include <QFont>
#include <QStringList>

// The windows name their fonts as on Windows ("宋体", "微软雅黑"), and the program maps those names
// onto installed faces when it starts (QFont::insertSubstitutions). A font made here asks for the
// installed face itself, the one Qt would settle on: Qt then finds it at once instead of first
// failing on the Windows name and searching fontconfig's fallbacks, which for every new font was
// a good part of its cost. A name with no substitute is kept as it is.
QString InstalledFamily(const QString &family);
QFont InstalledFont(const QString &family, int pointSize = -1, int weight = -1);
