/*
 * Lists the hosts the program knows, in one fixed order, and picks from them by id or by whether
 * they want a key.
 */
#include "core/upload/hosts.h"

#include "core/upload/catbox.h"
#include "core/upload/imgbb.h"

namespace upload {

QList<const ImageHost *> knownHosts()
{
    return {
        &imgbb(),
        &catbox(),
    };
}

const ImageHost *findHost(const QString &id)
{
    for (const ImageHost *host : knownHosts()) {
        // Case and surrounding blanks are ignored, so " IMGBB" finds imgbb; no match gives
        // nullptr.
        if (host->id().compare(id.trimmed(), Qt::CaseInsensitive) == 0)
            return host;
    }
    return nullptr;
}

QList<const ImageHost *> keyedHosts()
{
    QList<const ImageHost *> keyed;
    for (const ImageHost *host : knownHosts()) {
        if (!host->keyName().isEmpty())
            keyed.append(host);
    }
    return keyed;
}

} // namespace upload
