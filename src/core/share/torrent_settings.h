#pragma once

#include <QString>

#include "core/share/share_job.h"

// The .torrent options the member last used, kept in config.ini, section
// [torrent]: rastreadores (the trackers, one space between them), privado
// and formato ("sim"/"não", "v1"/"híbrido"), fonte, comentario, and partes
// (the piece size in KiB, 0 or missing for "Automático").
TorrentOptions readTorrentSettings();
// Writes the six keys; an empty string, or the error box's message.
QString writeTorrentSettings(const TorrentOptions &options);
