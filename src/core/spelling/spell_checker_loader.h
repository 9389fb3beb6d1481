#pragma once

#include <QString>

#include "core/spelling/spell_checker.h"
#include "core/modules/module_table.h"
#include "core/result.h"

// Opens the spelling module the first time it is asked for and keeps it open.
// On failure, the reason.
[[nodiscard]] Result<CreateSpellCheckerFunction> loadSpellCheckerModule();
