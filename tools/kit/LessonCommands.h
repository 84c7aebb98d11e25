#pragma once

#include "tools/kit/KitCommand.h"

// Lesson pages: the regions of a page as the click-to-read viewer lays them out.
QList<KitCommand> lessonCommands();

// The lines `veltaro-kit regions` prints for page `page` of the book folder `bookFolder`
// ("book13") under the program folder `root`: "lesson", the current and the previous lesson,
// then one line per region. False with `error` naming the file when a file cannot be read.
bool PageRegionLines(const QString &root, const QString &bookFolder, const QString &page,
                     QStringList *lines, QString *error);
