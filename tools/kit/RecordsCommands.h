#pragma once

#include "tools/kit/KitCommand.h"

// The learner's backups of the study records: list the days, put one back.
QList<KitCommand> recordsCommands();
