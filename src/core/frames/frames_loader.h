#pragma once

#include <QString>

#include "core/frames/video_frames.h"
#include "core/modules/module_table.h"
#include "core/result.h"

// Opens the frames module the first time it is asked for and keeps it open.
// On failure, the reason.
[[nodiscard]] Result<OpenVideoFunction> loadFramesModule();
