#pragma once

#include "tools/kit/KitCommand.h"

// Field codec, word files, key points and settings.
QList<KitCommand> contentCommands();
