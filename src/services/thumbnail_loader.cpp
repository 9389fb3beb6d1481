/*
 * Fetches the listed thumbnails one request at a time and emits each that arrives whole, tagged
 * with its row. load replaces the queue of (row, address) pairs and starts the chain; each reply
 * clears the busy flag and calls next, which takes the following pair. The HTTP transport is
 * created from the network module on first use and kept for later lists. Only a status 200 reply
 * whose picture is at most 4096 pixels on each side gets emitted.
 */
#include "services/thumbnail_loader.h"

#include <QBuffer>
#include <QImageReader>

#include "core/lookup/http_transport.h"
#include "core/lookup/http_transport_loader.h"

namespace {

constexpr int thumbnailTimeoutMs = 10'000;
// A thumbnail larger than this is no thumbnail: it is not decoded.
constexpr int largestThumbnailSide = 4096;

// The picture, when the bytes are one of a sane size.
QPixmap thumbnailOf(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    // QImageReader reports the size without decoding the whole picture where the format allows, so
    // an oversized picture is turned down before it is decoded.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > largestThumbnailSide || size.height() > largestThumbnailSide)
        return {};
    return QPixmap::fromImageReader(&reader);
}

} // namespace

ThumbnailLoader::ThumbnailLoader(QObject *parent)
    : QObject(parent)
{
}

ThumbnailLoader::~ThumbnailLoader()
{
    cancel();
}

void ThumbnailLoader::load(const QList<QUrl> &addresses)
{
    // Cancelling first drops the previous list's waiting entries and clears m_busy, so next can
    // start the new list at once.
    cancel();
    for (int row = 0; row < addresses.size(); ++row) {
        if (!addresses.at(row).isEmpty())
            m_waiting.enqueue({row, addresses.at(row)});
    }
    next();
}

void ThumbnailLoader::cancel()
{
    m_waiting.clear();
    m_busy = false;
    if (m_transport)
        m_transport->cancel();
}

void ThumbnailLoader::next()
{
    // Only one request is out at a time; the reply callback starts the next.
    if (m_busy || m_waiting.isEmpty())
        return;
    if (!m_transport) {
        QString error;
        const CreateHttpTransportFunction create = loadHttpTransportModule(&error);
        if (!create) {
            // The search itself has said so already; the list goes without pictures.
            m_waiting.clear();
            return;
        }
        m_transport.reset(create());
    }
    const QPair<int, QUrl> waiting = m_waiting.dequeue();
    const int row = waiting.first;
    // m_busy stays set until this request's callback runs, which keeps the queue strictly one
    // after another.
    m_busy = true;
    const lookup::Request request{.url = waiting.second, .headers = {}, .maxReplyBytes = lookup::pictureReplyLimit};
    // The row is captured with the callback so it stays tied to this reply while the queue
    // changes.
    m_transport->get(request, thumbnailTimeoutMs, [this, row](const lookup::Reply &reply) {
        m_busy = false;
        const QPixmap thumbnail = reply.status == 200 ? thumbnailOf(reply.body) : QPixmap();
        if (!thumbnail.isNull())
            emit loaded(row, thumbnail);
        next();
    });
}
