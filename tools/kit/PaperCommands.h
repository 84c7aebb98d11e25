#pragma once

#include "tools/kit/KitCommand.h"

// Test papers: the answer key and the author's check of a paper.
QList<KitCommand> paperCommands();
