#pragma once

#include <QString>

#include "core/linkcheck/link_probe.h"

// The network module's name for the module loader (core/modules/module_loader.h).
inline const QString networkModule = QStringLiteral("rozevuz_network");

// Opens the network module the first time it is asked for and keeps it
// open. On failure, returns null and says why in `error`.
CreateLinkProberFunction loadLinkProberModule(QString *error);

// Whether the module is open in this process already.
bool linkProberModuleLoaded();
