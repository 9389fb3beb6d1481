#pragma once

#include <QString>

#include "core/spelling/spell_checker.h"
#include "core/modules/module_table.h"

// Opens the spelling module the first time it is asked for and keeps it open.
// On failure, returns null and says why in `error`.
CreateSpellCheckerFunction loadSpellCheckerModule(QString *error);
