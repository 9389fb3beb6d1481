#pragma once

#include <QString>

#include "core/linkcheck/link_probe.h"
#include "core/modules/module_table.h"

// Opens the network module the first time it is asked for and keeps it
// open. On failure, returns null and says why in `error`.
CreateLinkProberFunction loadLinkProberModule(QString *error);

// Whether the module is open in this process already.
bool linkProberModuleLoaded();
