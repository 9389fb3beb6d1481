#pragma once

#include <QString>

#include "core/link_probe.h"

// Opens the link-check module (beside the executable) the first time it is
// asked for and keeps it open. On failure, returns null and says why in `error`.
CreateLinkProberFunction loadLinkProberModule(QString *error);

// Whether the module is open in this process already.
bool linkProberModuleLoaded();

// Tests name the module file to load; empty restores the search beside the executable.
void setLinkProberModuleForTests(const QString &fileName);
