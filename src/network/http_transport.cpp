// The lookups' and uploads' requests: one at a time, with a deadline.
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include "core/lookup/http_transport.h"

namespace {

lookup::Reply::Failure failureOf(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::UnknownNetworkError:
        return lookup::Reply::Failure::NoConnection;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: // our deadline aborts it
        return lookup::Reply::Failure::TimedOut;
    default:
        return lookup::Reply::Failure::Other;
    }
}

lookup::Reply replyOf(QNetworkReply *reply)
{
    lookup::Reply out;
    out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (out.status > 0) {
        out.body = reply->readAll();
        out.retryAfter = reply->rawHeader("Retry-After");
    } else {
        out.failure = failureOf(reply->error());
    }
    return out;
}

class NetworkTransport : public lookup::HttpTransport
{
public:
    void get(const lookup::Request &request, int timeoutMs, std::function<void(const lookup::Reply &)> done) override
    {
        cancel();
        watch(m_manager.get(networkRequestOf(request, timeoutMs)), std::move(done));
    }

    void post(const lookup::Request &request, std::unique_ptr<QIODevice> body, const QByteArray &contentType,
              int timeoutMs, std::function<void(const lookup::Reply &)> done) override
    {
        cancel();
        QNetworkRequest networkRequest = networkRequestOf(request, timeoutMs);
        networkRequest.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        networkRequest.setHeader(QNetworkRequest::ContentLengthHeader, body->size());
        QNetworkReply *reply = m_manager.post(networkRequest, body.get());
        // The body lives as long as the reply that reads it.
        body.release()->setParent(reply);
        if (m_uploadProgress) {
            QObject::connect(reply, &QNetworkReply::uploadProgress, reply,
                             [this, reply](qint64 sent, qint64 total) {
                                 if (m_reply == reply && total > 0)
                                     m_uploadProgress(sent, total);
                             });
        }
        watch(reply, std::move(done));
    }

    void setUploadProgress(std::function<void(qint64 sent, qint64 total)> progress) override
    {
        m_uploadProgress = std::move(progress);
    }

    void cancel() override
    {
        if (QNetworkReply *reply = m_reply) {
            m_reply = nullptr;
            reply->abort();
        }
    }

    ~NetworkTransport() override { cancel(); }

private:
    static QNetworkRequest networkRequestOf(const lookup::Request &request, int timeoutMs)
    {
        QNetworkRequest networkRequest(request.url);
        for (const auto &[name, value] : request.headers)
            networkRequest.setRawHeader(name, value);
        networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                    QNetworkRequest::NoLessSafeRedirectPolicy);
        networkRequest.setTransferTimeout(timeoutMs);
        return networkRequest;
    }

    void watch(QNetworkReply *reply, std::function<void(const lookup::Reply &)> done)
    {
        m_reply = reply;
        QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply, done = std::move(done)] {
            reply->deleteLater();
            if (m_reply != reply)
                return;
            m_reply = nullptr;
            done(replyOf(reply));
        });
    }

    QNetworkAccessManager m_manager;
    QPointer<QNetworkReply> m_reply;
    std::function<void(qint64, qint64)> m_uploadProgress;
};

} // namespace

extern "C" Q_DECL_EXPORT lookup::HttpTransport *rozevuz_create_http_transport()
{
    return new NetworkTransport;
}
