// The preview's image loading over QtNetwork, built as a module of its own so
// that only a preview with images loads the network library.
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include "codes/image_fetcher.h"

using namespace Qt::StringLiterals;

namespace {

// Images larger than this are refused rather than held in memory.
constexpr qint64 maxImageBytes = 32 * 1024 * 1024;

// The server's answer when there was one ("o servidor respondeu 404 Not
// Found"), otherwise the network's own reason.
QString reasonOf(QNetworkReply *reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return reply->errorString();
    return u"o servidor respondeu "_s + QString::number(status.toInt()) + u' '
        + reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
}

class NetworkImageFetcher final : public ImageFetcher
{
public:
    explicit NetworkImageFetcher(int timeoutMs) : m_timeoutMs(timeoutMs) {}

    void fetch(const QString &address, Done done) override
    {
        const QUrl url(address, QUrl::StrictMode);
        if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https")) {
            done({}, u"endereço inválido"_s);
            return;
        }
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        request.setTransferTimeout(m_timeoutMs);
        QNetworkReply *reply = m_network.get(request);
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
            if (received > maxImageBytes)
                reply->abort();
        });
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done = std::move(done)] {
            reply->deleteLater();
            if (reply->error() != QNetworkReply::NoError) {
                done({}, reasonOf(reply));
                return;
            }
            done(reply->readAll(), QString());
        });
    }

private:
    QNetworkAccessManager m_network;
    int m_timeoutMs;
};

} // namespace

extern "C" Q_DECL_EXPORT ImageFetcher *rozevuz_create_image_fetcher(int timeoutMs)
{
    return new NetworkImageFetcher(timeoutMs);
}
