#pragma once

#include <QString>

// The two places config.ini may live.
struct ConfigPlaces
{
    QString executableDir; // the running executable's folder
    QString userConfigDir; // the member's own configuration folder
};

// Which config.ini the program uses.
//
// Portable use (a copy unpacked anywhere the member may write) keeps the file
// beside the executable: that file is used when the executable's folder is
// writable, or when it already exists there and is writable.
//
// An installed program (under /usr/bin, say) cannot write there, so the file
// in the member's configuration folder is used instead. When that file does
// not exist yet and a config.ini stands beside the executable, the latter is
// a system-wide default: its bytes are copied into the member's folder (which
// is made if needed), and it is never written.
//
// A folder or file that nobody may write counts as read-only even for root,
// whom the permission bits do not stop, as the settings writer already holds.
QString locateConfigFile(const ConfigPlaces &places);
