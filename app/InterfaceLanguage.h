#pragma once

#include <QStringList>

// Qt's own Chinese translation, so that standard buttons ("确定", "是", "否") and the file, colour
// and print dialogs speak the same language as the rest of the program.
//
// Loads `qtbase_zh_CN` from the first of `folders` that has it and installs it in the
// application, replacing one installed by an earlier call. Without the file the standard texts
// stay English and nothing else changes; returns whether the translation was installed.
bool InstallChineseTranslation(const QStringList &folders);
// The program's own `translations` folder beside it, then Qt's translations folder.
QStringList QtTranslationFolders();
