#pragma once

#include "tools/kit/KitCommand.h"

// Test papers: the answer key, the author's check of a paper, and its print copy as a PDF.
QList<KitCommand> paperCommands();
