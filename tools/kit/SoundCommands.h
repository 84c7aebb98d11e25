#pragma once

#include "tools/kit/KitCommand.h"

// Playing files and spans through the real audio engine, and recording the default input.
QList<KitCommand> soundCommands();
