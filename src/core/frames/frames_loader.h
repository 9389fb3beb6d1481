#pragma once

#include <QString>

#include "core/frames/video_frames.h"

// The frames module's name for the module loader (core/modules/module_loader.h).
inline const QString framesModule = QStringLiteral("rozevuz_frames");

// Opens the frames module the first time it is asked for and keeps it open.
// On failure returns null and says why in `error`.
OpenVideoFunction loadFramesModule(QString *error);
