#pragma once

#include "tools/kit/KitCommand.h"

// The learner's new-word book taken out of the program.
QList<KitCommand> wordbookCommands();
