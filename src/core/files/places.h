#pragma once

#include <QString>
#include <QStringList>

// Where the member's own files live when not beside the executable; each
// system has its own answer (places_posix.cpp, places_windows.cpp). The
// application name must be set first.

// The folder of config.ini when the executable's folder may not be written:
// ~/.config/NAME on Linux, %APPDATA%\NAME (which follows the member from
// machine to machine) on Windows.
QString userConfigFolder();

// The folder of the recent forms, the recovery and the personal dictionary:
// ~/.local/share/NAME on Linux, %LOCALAPPDATA%\NAME on Windows.
QString userDataFolder();

// The folders where the system's spelling dictionaries are: Debian's on
// Linux, "hunspell" beside the executable on Windows (the portable folder
// and the installer ship pt_BR there).
QStringList systemDictionaryFolders();

// The executable's folder as the system tells it, before any application
// object exists.
QString executableFolderFromSystem();
