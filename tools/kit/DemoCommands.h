#pragma once

#include "tools/kit/KitCommand.h"

// build-demo and check: building the demo edition from its sources and checking a content
// folder.
QList<KitCommand> demoCommands();
