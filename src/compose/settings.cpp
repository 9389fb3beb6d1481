/*
 * Finds config.ini by the executable's directory and reads the three settings from its config
 * section, each empty when missing.
 */
#include "settings.h"

#include <QCoreApplication>
#include <QDir>

#include "ini_file.h"

QString configFilePath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("config.ini"));
}

GeneralSettings readGeneralSettings()
{
    const IniFile ini = IniFile::load(configFilePath());
    const QString section = QStringLiteral("config");
    return {ini.value(section, QStringLiteral("grupo")), ini.value(section, QStringLiteral("imggrupo")),
            ini.value(section, QStringLiteral("nick"))};
}
