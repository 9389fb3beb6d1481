/*
 * Reads and writes the [torrent] section of the config file as TorrentOptions, keeping the
 * member's own words for the yes/no and format values and storing the piece size in KiB.
 */
#include "core/share/torrent_settings.h"

#include "core/files/ini_file.h"
#include "core/files/settings.h"

using namespace Qt::StringLiterals;

namespace {

const QString section = u"torrent"_s;

QString yesNo(bool on)
{
    return on ? u"sim"_s : u"não"_s;
}

} // namespace

TorrentOptions readTorrentSettings()
{
    const IniFile ini = IniFile::load(configFilePath());
    TorrentOptions options;
    options.trackers = ini.value(section, u"rastreadores"_s).split(u' ', Qt::SkipEmptyParts);
    // Any case of "sim" makes the torrent private; any other value, a missing key included, does
    // not.
    options.isPrivate = ini.value(section, u"privado"_s).compare(u"sim"_s, Qt::CaseInsensitive) == 0;
    options.source = ini.value(section, u"fonte"_s);
    options.comment = ini.value(section, u"comentario"_s);
    // The value is stored in KiB: "512" gives 524288 bytes, and a missing or non-numeric value
    // gives 0, the automatic size.
    options.pieceSize = ini.value(section, u"partes"_s).toInt() * 1024;
    // "híbrido", or any value starting with h or H, is hybrid; "v1" or a missing key is not.
    options.hybrid = ini.value(section, u"formato"_s).startsWith(u'h', Qt::CaseInsensitive);
    return options;
}

QString writeTorrentSettings(const TorrentOptions &options)
{
    const QString path = configFilePath();
    const std::pair<QString, QString> keys[] = {
        {u"rastreadores"_s, options.trackers.join(u' ')},
        {u"privado"_s, yesNo(options.isPrivate)},
        {u"fonte"_s, options.source},
        {u"comentario"_s, options.comment},
        {u"partes"_s, QString::number(options.pieceSize / 1024)},
        {u"formato"_s, options.hybrid ? u"híbrido"_s : u"v1"_s},
    };
    for (const auto &[key, value] : keys) {
        // Stops at the first key that fails, and keys written before it stay written.
        if (const QString error = writeIniValue(path, section, key, value); !error.isEmpty())
            return error;
    }
    return {};
}
