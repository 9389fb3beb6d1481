/*
 * Reads and writes the [imagens] settings in config.ini (the host order and the upload timeout)
 * and derives each host's base address, the user agent and a picture's content type. hostsInOrder
 * maps the order setting's ids to hosts through findHost. Each function reloads config.ini, so a
 * changed setting counts from its next call.
 */
#include "core/upload/image_host.h"

#include <QMimeDatabase>

#include "core/files/ini_file.h"
#include "core/files/settings.h"
#include "core/upload/hosts.h"

namespace upload {

using namespace Qt::StringLiterals;

namespace {

const QString imagesSection = u"imagens"_s;
const QString orderKey = u"ordem"_s;
const QString timeoutKey = u"prazo"_s;
constexpr int defaultTimeoutSeconds = 60;

} // namespace

QStringList hostOrderSetting()
{
    // A blank setting falls back to every known host's id. Otherwise the items are split on commas
    // as they stand, so "catbox, imgbb" gives " imgbb", which findHost trims.
    const QString text = IniFile::load(configFilePath()).value(imagesSection, orderKey);
    if (!text.trimmed().isEmpty())
        return text.split(u',');
    QStringList ids;
    for (const ImageHost *host : knownHosts())
        ids.append(host->id());
    return ids;
}

QList<const ImageHost *> hostsInOrder()
{
    QList<const ImageHost *> hosts;
    for (const QString &id : hostOrderSetting()) {
        const ImageHost *host = findHost(id);
        // Repeats are dropped by pointer: "imgbb,IMGBB" yields ImgBB once.
        if (host && !hosts.contains(host))
            hosts.append(host);
    }
    return hosts;
}

QString writeHostOrder(const QList<const ImageHost *> &hosts)
{
    QStringList ids;
    for (const ImageHost *host : hosts)
        ids.append(host->id());
    return writeIniValue(configFilePath(), imagesSection, orderKey, ids.join(u','));
}

QUrl hostBase(const ImageHost &host)
{
    return lookup::addressOr(IniFile::load(configFilePath()), host.id(), host.defaultBase());
}

int uploadTimeoutMs()
{
    bool ok = false;
    const int seconds = IniFile::load(configFilePath()).value(imagesSection, timeoutKey).toInt(&ok);
    // A non-number, zero or a negative gives 60 s, and a larger value is capped at 3600 s;
    // prazo=90 gives 90000 ms.
    return (ok && seconds > 0 ? std::min(seconds, 3600) : defaultTimeoutSeconds) * 1000;
}

QByteArray uploadUserAgent()
{
    return "RozevuzIdArurora/" ROZEVUZ_VERSION " (envio de imagens)";
}

QByteArray imageContentType(const QString &fileName, const QByteArray &head)
{
    // The magic numbers the database knows lie in the first few kilobytes:
    // it reads no further in a file either.
    const QMimeType type = QMimeDatabase().mimeTypeForFileNameAndData(fileName, head);
    // Any type the database does not name image/… is sent as application/octet-stream.
    return type.name().startsWith(u"image/") ? type.name().toLatin1() : QByteArray("application/octet-stream");
}

} // namespace upload
