#pragma once

#include <QString>

#include "core/modules/module_table.h"
#include "core/result.h"
#include "core/share/share_job.h"

// Opens the sharing module the first time it is asked for and keeps it open.
// On failure, the reason.
[[nodiscard]] Result<MakeShareFunction> loadShareModule();
