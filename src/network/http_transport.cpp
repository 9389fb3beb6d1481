// The lookups' and uploads' requests: one at a time, each within a whole
// deadline and a size limit, following only the redirects it may.
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <QIODevice>

#include <memory>

#include "core/lookup/http_transport.h"

using namespace Qt::StringLiterals;

namespace {

using Failure = lookup::Reply::Failure;

// More than this many redirects for one request is a loop.
constexpr int maxRedirects = 10;

Failure failureOf(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::UnknownNetworkError:
        return Failure::NoConnection;
    case QNetworkReply::TimeoutError:
        return Failure::TimedOut;
    default:
        return Failure::Other;
    }
}

// Qt's own texts are English; the member reads Portuguese.
QString portugueseOf(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::SslHandshakeFailedError:
        return u"a conexão segura (TLS) falhou"_s;
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return u"o proxy não deixou passar o pedido"_s;
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::ProtocolFailure:
        return u"a resposta não segue o protocolo HTTP"_s;
    case QNetworkReply::OperationCanceledError:
        return u"o pedido foi interrompido"_s;
    default:
        return u"falha na rede (código "_s + QString::number(int(error)) + u')';
    }
}

bool isWebScheme(const QString &scheme)
{
    return scheme == u"http" || scheme == u"https";
}

int portOf(const QUrl &url)
{
    return url.port(url.scheme() == u"https" ? 443 : 80);
}

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && portOf(a) == portOf(b);
}

// Why a redirect from `from` to `to` is not followed, or None when it may be.
Failure redirectRefusal(const QUrl &from, const QUrl &to, bool keptHome)
{
    if (!isWebScheme(to.scheme()) || (from.scheme() == u"https" && to.scheme() == u"http"))
        return Failure::BadRedirect;
    if (keptHome && !sameOrigin(from, to))
        return Failure::KeptHome;
    return Failure::None;
}

// One request on its way: what it may do and what it brought so far.
// A posted body outlives every reply that reads it, and goes once the
// replies are done with it (later, as a reply that aborts may still hold it).
struct LaterDeleter
{
    void operator()(QIODevice *device) const { device->deleteLater(); }
};
using PostedBody = std::unique_ptr<QIODevice, LaterDeleter>;

struct Exchange
{
    lookup::Request request; // its url is where it is now, after the redirects followed
    bool post = false;
    PostedBody postBody;     // an open, random-access device of known size
    QByteArray contentType;
    bool keptHome = false;
    std::function<void(const lookup::Reply &)> done;
    Failure failure = Failure::None; // set when the transport itself stopped it
    QUrl redirectedTo;
    int redirects = 0;
    QByteArray body;
};

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

int statusOf(QNetworkReply *reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

lookup::Reply replyOf(QNetworkReply *reply, Exchange &exchange)
{
    lookup::Reply out;
    out.redirectedTo = exchange.redirectedTo;
    if (exchange.failure != Failure::None) {
        out.failure = exchange.failure;
        return out;
    }
    const int status = statusOf(reply);
    const QNetworkReply::NetworkError error = reply->error();
    // A reply that broke off before its status line has no answer at all.
    if (status < 200 && error == QNetworkReply::NoError) {
        out.failure = Failure::NoConnection;
        return out;
    }
    if (status <= 0) {
        out.failure = failureOf(error);
        out.networkError = portugueseOf(error);
        return out;
    }
    out.status = status;
    out.body = std::move(exchange.body);
    out.body += reply->readAll();
    out.retryAfter = reply->rawHeader("Retry-After");
    return out;
}

class NetworkTransport : public lookup::HttpTransport
{
public:
    NetworkTransport()
    {
        // The whole exchange, redirects included, however slowly its bytes
        // come: a transfer timeout starts again with each one.
        m_deadline.setSingleShot(true);
        QObject::connect(&m_deadline, &QTimer::timeout, [this] { stop(m_reply, Failure::TimedOut); });
    }

    void get(const lookup::Request &request, int timeoutMs, std::function<void(const lookup::Reply &)> done) override
    {
        start({.request = request, .keptHome = request.carriesKey, .done = std::move(done)}, timeoutMs);
    }

    void post(const lookup::Request &request, std::unique_ptr<QIODevice> body, const QByteArray &contentType,
              int timeoutMs, std::function<void(const lookup::Reply &)> done) override
    {
        // The body would be posted again to wherever a 307 or 308 points.
        start({.request = request, .post = true, .postBody = PostedBody(body.release()), .contentType = contentType,
               .keptHome = true, .done = std::move(done)},
              timeoutMs);
    }

    void setUploadProgress(std::function<void(qint64 sent, qint64 total)> progress) override
    {
        m_uploadProgress = std::move(progress);
    }

    void cancel() override
    {
        m_deadline.stop();
        if (QNetworkReply *reply = m_reply) {
            m_reply = nullptr;
            reply->abort();
        }
        m_exchange.reset();
    }

    ~NetworkTransport() override { cancel(); }

private:
    void start(Exchange exchange, int timeoutMs)
    {
        cancel();
        m_exchange = std::make_unique<Exchange>(std::move(exchange));
        m_deadline.start(timeoutMs);
        send();
    }

    // Each redirect is judged here rather than by Qt (redirected()), so that
    // the key and a posted body never follow one to another place.
    void send()
    {
        const Exchange &exchange = *m_exchange;
        QNetworkRequest networkRequest(exchange.request.url);
        for (const auto &[name, value] : exchange.request.headers)
            networkRequest.setRawHeader(name, value);
        networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        QNetworkReply *reply = nullptr;
        if (exchange.post) {
            networkRequest.setHeader(QNetworkRequest::ContentTypeHeader, exchange.contentType);
            networkRequest.setHeader(QNetworkRequest::ContentLengthHeader, exchange.postBody->size());
            // From its start, also when a 307 or 308 asks for it again.
            exchange.postBody->reset();
            reply = m_manager.post(networkRequest, exchange.postBody.get());
            if (m_uploadProgress) {
                QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [this, reply](qint64 sent, qint64 total) {
                    if (m_reply == reply && total > 0)
                        m_uploadProgress(sent, total);
                });
            }
        } else {
            reply = m_manager.get(networkRequest);
        }
        m_reply = reply;
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [this, reply] { checkLength(reply); });
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [this, reply] { take(reply); });
        QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply] { finished(reply); });
    }

    void finished(QNetworkReply *reply)
    {
        reply->deleteLater();
        if (m_reply != reply)
            return;
        m_reply = nullptr;
        const int status = statusOf(reply);
        const QByteArray location = reply->rawHeader("Location");
        if (m_exchange->failure == Failure::None && isRedirect(status) && !location.isEmpty()
            && follow(status, QUrl::fromEncoded(location))) {
            send();
            return;
        }
        m_deadline.stop();
        const std::unique_ptr<Exchange> exchange = std::move(m_exchange);
        exchange->done(replyOf(reply, *exchange));
    }

    // Takes the exchange on to `to`; false, with the reason, where it may not go.
    bool follow(int status, const QUrl &to)
    {
        Exchange &exchange = *m_exchange;
        const QUrl target = exchange.request.url.resolved(to);
        exchange.redirectedTo = target;
        exchange.failure = ++exchange.redirects > maxRedirects
                             ? Failure::TooManyRedirects
                             : redirectRefusal(exchange.request.url, target, exchange.keptHome);
        if (exchange.failure != Failure::None)
            return false;
        exchange.request.url = target;
        exchange.body.clear();
        // Only a 307 or 308 asks for the same request again; the others
        // are followed with a GET, as browsers do.
        if (status != 307 && status != 308) {
            exchange.post = false;
            exchange.postBody.reset();
        }
        return true;
    }

    // A length said up front that is over the limit is refused before any of it comes.
    void checkLength(QNetworkReply *reply)
    {
        if (m_reply != reply || isRedirect(statusOf(reply)))
            return;
        const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (length > maxBytes())
            stop(reply, Failure::TooLarge);
    }

    void take(QNetworkReply *reply)
    {
        if (m_reply != reply)
            return;
        m_exchange->body += reply->readAll();
        if (m_exchange->body.size() > maxBytes())
            stop(reply, Failure::TooLarge);
    }

    qint64 maxBytes() const
    {
        const qint64 limit = m_exchange->request.maxReplyBytes;
        return limit > 0 ? limit : lookup::jsonReplyLimit;
    }

    // Ends the exchange for the transport's own reason; finished() reports it.
    void stop(QNetworkReply *reply, Failure why)
    {
        if (!reply || m_reply != reply || m_exchange->failure != Failure::None)
            return;
        m_exchange->failure = why;
        m_exchange->body = QByteArray(); // the memory goes back now, not at the end
        reply->abort();
    }

    QNetworkAccessManager m_manager;
    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<Exchange> m_exchange;
    QTimer m_deadline;
    std::function<void(qint64, qint64)> m_uploadProgress;
};

} // namespace

extern "C" Q_DECL_EXPORT lookup::HttpTransport *rozevuz_create_http_transport()
{
    return new NetworkTransport;
}
