#pragma once

#include <QString>

#include "core/modules/module_table.h"
#include "core/share/share_job.h"

// Opens the sharing module the first time it is asked for and keeps it open.
// On failure returns null and says why in `error`.
MakeShareFunction loadShareModule(QString *error);
