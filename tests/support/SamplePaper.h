#pragma once

#include "testpaper/PaperFile.h"

#include <initializer_list>
#include <utility>

// A paper item of `type` with the given attributes (as decoded texts).
PaperItem PaperItemOf(int type, std::initializer_list<std::pair<const char *, QString>> attributes);

// Writes a paper file of the given items; every attribute but item13 encoded as paper files are.
bool WritePaper(const QString &path, const QList<PaperItem> &items);
