/*
 * Keeps the three general settings in one section of config.ini: configFilePath picks the file
 * unless a test has overridden it, and both reading and writing go through IniFile at that path.
 */
#include "core/files/settings.h"

#include <QCoreApplication>

#include "core/files/config_location.h"
#include "core/files/ini_file.h"
#include "core/files/places.h"

namespace {

using namespace Qt::StringLiterals;

const QString section = u"config"_s;

QString &overriddenPath()
{
    static QString path;
    return path;
}

} // namespace

QString configFilePath()
{
    if (!overriddenPath().isEmpty())
        return overriddenPath();
    return locateConfigFile({QCoreApplication::applicationDirPath(),
                             userConfigFolder()});
}

void setConfigFilePath(const QString &path)
{
    overriddenPath() = path;
}

GeneralSettings readGeneralSettings()
{
    const IniFile ini = IniFile::load(configFilePath());
    return {ini.value(section, u"grupo"_s), ini.value(section, u"imggrupo"_s), ini.value(section, u"nick"_s)};
}

QString writeGeneralSettings(const GeneralSettings &settings)
{
    const QString path = configFilePath();
    const std::pair<QString, const QString &> keys[] = {
        {u"grupo"_s, settings.grupo},
        {u"imggrupo"_s, settings.imggrupo},
        {u"nick"_s, settings.nick},
    };
    for (const auto &[key, value] : keys) {
        // Each key is a separate read, change and atomic write of the whole file; the path is
        // resolved once above, so all three land in the same file.
        const QString error = writeIniValue(path, section, key, value);
        if (!error.isEmpty())
            return error;
    }
    return {};
}
