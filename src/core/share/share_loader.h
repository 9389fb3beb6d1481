#pragma once

#include <QString>

#include "core/share/share_job.h"

// The sharing module's name for the module loader (core/module_loader.h).
inline const QString shareModule = QStringLiteral("rozevuz_torrent");

// Opens the sharing module the first time it is asked for and keeps it open.
// On failure returns null and says why in `error`.
MakeShareFunction loadShareModule(QString *error);
