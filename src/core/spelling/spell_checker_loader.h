#pragma once

#include <QString>

#include "core/spelling/spell_checker.h"

// The spelling module's name for the module loader (core/modules/module_loader.h).
inline const QString spellingModule = QStringLiteral("rozevuz_spelling");

// Opens the spelling module the first time it is asked for and keeps it open.
// On failure, returns null and says why in `error`.
CreateSpellCheckerFunction loadSpellCheckerModule(QString *error);
