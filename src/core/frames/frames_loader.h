#pragma once

#include <QString>

#include "core/frames/video_frames.h"
#include "core/modules/module_table.h"

// Opens the frames module the first time it is asked for and keeps it open.
// On failure returns null and says why in `error`.
OpenVideoFunction loadFramesModule(QString *error);
