#pragma once

#include <QString>

#include "core/spell_checker.h"

// Opens the spelling module the first time it is asked for and keeps it open:
// beside the executable first (a build tree, a portable copy), then in its
// installed place. On failure, returns null and says why in `error`.
CreateSpellCheckerFunction loadSpellCheckerModule(QString *error);

// Tests name the module file to load; empty restores the search above.
void setSpellCheckerModuleForTests(const QString &fileName);
