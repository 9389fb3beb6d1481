/*
 * Windows answers to the places questions: Qt's roaming and local application data, and the
 * executable's folder from the module path, which also anchors the dictionary folder.
 */
#include "core/files/places.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <windows.h>

// Qt's "application data" is the roaming %APPDATA% on Windows, and its
// "local application data" %LOCALAPPDATA%.
QString userConfigFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString userDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

QStringList systemDictionaryFolders()
{
    return {executableFolderFromSystem() + QStringLiteral("/hunspell")};
}

QString executableFolderFromSystem()
{
    wchar_t path[32768];
    const DWORD length = ::GetModuleFileNameW(nullptr, path, DWORD(std::size(path)));
    // Zero means the call failed and a length that fills the buffer means the path was cut, so
    // both give an empty string.
    if (length == 0 || length >= std::size(path))
        return {};
    return QFileInfo(QDir::fromNativeSeparators(QString::fromWCharArray(path, int(length)))).absolutePath();
}
