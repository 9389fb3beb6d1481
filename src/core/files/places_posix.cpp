/*
 * POSIX answers to the places questions: Qt's per-application config and data locations, fixed
 * dictionary folders, and the executable's folder.
 */
#include "core/files/places.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

QString userConfigFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

QString userDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QStringList systemDictionaryFolders()
{
    return {QStringLiteral("/usr/share/hunspell"), QStringLiteral("/usr/share/myspell/dicts"),
            QStringLiteral("/usr/share/myspell")};
}

QString executableFolderFromSystem()
{
    // /proc/self/exe links to the running executable, so its target's folder needs no application
    // object.
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}
