// The link-check module: the only code of the program that links QtNetwork.

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <optional>

#include "core/linkcheck/link_probe.h"

namespace {

using namespace Qt::StringLiterals;

// One address being asked about: its deadline covers the fall-back request too.
struct AddressProbe : QObject
{
    explicit AddressProbe(qsizetype index, QObject *parent)
        : QObject(parent)
        , index(index)
    {
        deadline.setSingleShot(true);
        headPatience.setSingleShot(true);
    }

    qsizetype index;
    QTimer deadline;
    // Half the deadline: a HEAD still unanswered then gives way to a GET.
    QTimer headPatience;
    QPointer<QNetworkReply> reply;
    // The address asked now: the probe follows redirects one hop at a time.
    QUrl current;
    bool usedGet = false;
    bool ranged = true; // the GET asks for the first byte only
    int redirects = 0;
    // The answer of a ranged GET, taken as soon as its headers are in: the
    // body is not wanted.
    std::optional<ProbeOutcome> headersOnly;
};

ProbeOutcome answeredBy(const QNetworkReply *reply, int redirects)
{
    ProbeOutcome outcome;
    outcome.kind = ProbeOutcome::Kind::Answered;
    outcome.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    outcome.contentType = reply->rawHeader("Content-Type");
    outcome.finalUrl = reply->url();
    outcome.redirects = redirects;
    return outcome;
}

// Qt's errors below 200 are the connection's (refused, no such host, timed
// out) or the proxy's: then the status of an earlier answer (a redirect
// whose target refused) is not what came back.
bool isConnectionError(QNetworkReply::NetworkError error)
{
    return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

ProbeOutcome outcomeOf(const QNetworkReply *reply, int redirects)
{
    if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() > 0 && !isConnectionError(reply->error()))
        return answeredBy(reply, redirects);
    ProbeOutcome outcome;
    switch (reply->error()) {
    case QNetworkReply::ConnectionRefusedError:
        outcome.kind = ProbeOutcome::Kind::ConnectionRefused;
        break;
    case QNetworkReply::HostNotFoundError:
        outcome.kind = ProbeOutcome::Kind::HostNotFound;
        break;
    case QNetworkReply::TimeoutError:
        outcome.kind = ProbeOutcome::Kind::TimedOut;
        break;
    default:
        outcome.kind = ProbeOutcome::Kind::Failed;
        outcome.errorText = reply->errorString();
        break;
    }
    outcome.finalUrl = reply->url();
    outcome.redirects = redirects;
    return outcome;
}

// Many servers answer HEAD with 405, 501, 403 or a dropped connection while
// GET works; a 404 or a refused connection is the same for both, and a 429
// asks to be asked less, not again at once.
bool worthAskingWithGet(const ProbeOutcome &outcome)
{
    if (outcome.kind == ProbeOutcome::Kind::Answered)
        return outcome.httpStatus >= 400 && outcome.httpStatus != 404 && outcome.httpStatus != 410
               && outcome.httpStatus != 429;
    return outcome.kind == ProbeOutcome::Kind::Failed;
}

bool isRedirect(int status)
{
    return status >= 300 && status < 400;
}

ProbeOutcome failedRedirect(const QNetworkReply *reply, int redirects, const QString &why)
{
    ProbeOutcome outcome;
    outcome.kind = ProbeOutcome::Kind::Failed;
    outcome.errorText = why;
    outcome.finalUrl = reply->url();
    outcome.redirects = redirects;
    return outcome;
}

// 416 "range not satisfiable": the server will not send the first byte
// alone (an empty file, or ranges it does not serve) but may send it whole.
constexpr int rangeNotSatisfiable = 416;

class NetworkLinkProber : public QObject, public LinkProber
{
public:
    NetworkLinkProber(const LinkProbeLimits *limits, const LinkProbeEvents *events)
        : m_limits(limits)
        , m_events(events)
    {
    }

    ~NetworkLinkProber() override { cancel(); }

    void start(const QList<QUrl> &urls) override
    {
        cancel();
        m_urls = urls;
        fillSlots();
    }

    void cancel() override
    {
        const QList<AddressProbe *> open = m_open;
        for (AddressProbe *probe : open)
            drop(probe);
        m_urls.clear();
        m_next = 0;
    }

private:
    void fillSlots()
    {
        while (m_open.size() < std::max(1, m_limits->parallel) && m_next < m_urls.size())
            launch(m_next++);
    }

    void launch(qsizetype index)
    {
        auto *probe = new AddressProbe(index, this);
        probe->current = m_urls.at(index);
        m_open.append(probe);
        QObject::connect(&probe->deadline, &QTimer::timeout, probe, [this, probe] {
            ProbeOutcome outcome;
            outcome.kind = ProbeOutcome::Kind::TimedOut;
            outcome.redirects = probe->redirects;
            complete(probe, outcome);
        });
        // A browser asks with GET: a server that lets HEAD hang is asked
        // that way too, in what is left of the same deadline.
        QObject::connect(&probe->headPatience, &QTimer::timeout, probe, [this, probe] { askWithGet(probe); });
        probe->deadline.start(m_limits->timeoutMs);
        probe->headPatience.start(m_limits->timeoutMs / 2);
        send(probe);
    }

    void askWithGet(AddressProbe *probe)
    {
        probe->headPatience.stop();
        resend(probe, [this, probe] {
            probe->usedGet = true;
            startOver(probe);
        });
    }

    // Drops the reply in flight and sends the probe's request again, as
    // `change` leaves it.
    void resend(AddressProbe *probe, const std::function<void()> &change)
    {
        if (probe->reply)
            forget(probe->reply, probe);
        change();
        send(probe);
    }

    QNetworkRequest requestFor(const AddressProbe *probe) const
    {
        QNetworkRequest request(probe->current);
        // Qt 6.4 follows redirects inside one reply, and when a hop's server
        // closes the connection as its answer arrives it may send that hop
        // again: the late answer's status and headers then land on the next
        // hop's, and the verdict reads a redirect's headers. Each hop is a
        // reply of its own here, dropped once its answer is read.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setHeader(QNetworkRequest::UserAgentHeader, u"Mozilla/5.0 (compatible; Rozevuz link check)"_s);
        if (probe->usedGet && probe->ranged)
            request.setRawHeader("Range", "bytes=0-0");
        return request;
    }

    void send(AddressProbe *probe)
    {
        const QNetworkRequest request = requestFor(probe);
        QNetworkReply *reply = probe->usedGet ? m_manager.get(request) : m_manager.head(request);
        probe->reply = reply;
        if (probe->usedGet) {
            QObject::connect(reply, &QNetworkReply::metaDataChanged, probe, [this, probe, reply] {
                takeHeaders(probe, reply);
            });
        }
        QObject::connect(reply, &QNetworkReply::finished, probe, [this, probe, reply] { replyFinished(probe, reply); });
    }

    // A GET's headers are all that is wanted: once the last answer's are in,
    // the rest of the file is not fetched.
    void takeHeaders(AddressProbe *probe, QNetworkReply *reply)
    {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status <= 0)
            return;
        if (isRedirect(status)) {
            followRedirect(probe, reply);
            return;
        }
        if (status == rangeNotSatisfiable && probe->ranged) {
            askWithoutRange(probe);
            return;
        }
        complete(probe, answeredBy(reply, probe->redirects));
    }

    void askWithoutRange(AddressProbe *probe)
    {
        resend(probe, [this, probe] {
            probe->ranged = false;
            startOver(probe);
        });
    }

    void startOver(AddressProbe *probe) const
    {
        probe->current = m_urls.at(probe->index);
        probe->redirects = 0;
    }

    // Sends the request on to where a redirect points, as a browser would:
    // never from https down to http, and no further than the limit. Returns
    // false where the answer is no redirect to follow.
    bool followRedirect(AddressProbe *probe, QNetworkReply *reply)
    {
        const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        if (!isRedirect(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt()) || !target.isValid())
            return false;
        const QUrl next = reply->url().resolved(target);
        if (probe->redirects >= m_limits->maxRedirects)
            settle(probe, failedRedirect(reply, probe->redirects, u"Too many redirects"_s));
        else if (next.scheme() != u"http"_s && next.scheme() != u"https"_s)
            settle(probe, failedRedirect(reply, probe->redirects, u"Unsupported redirect"_s));
        else if (reply->url().scheme() == u"https"_s && next.scheme() == u"http"_s)
            settle(probe, failedRedirect(reply, probe->redirects, u"Insecure redirect"_s));
        else
            resend(probe, [probe, next] {
                probe->current = next;
                ++probe->redirects;
            });
        return true;
    }

    void replyFinished(AddressProbe *probe, QNetworkReply *reply)
    {
        if (!followRedirect(probe, reply))
            settle(probe, outcomeOf(reply, probe->redirects));
    }

    // What follows a finished request: a GET where HEAD was no use, the
    // whole file where a range was refused, or the verdict.
    void settle(AddressProbe *probe, const ProbeOutcome &outcome)
    {
        if (!probe->usedGet && worthAskingWithGet(outcome)) {
            askWithGet(probe);
            return;
        }
        if (probe->usedGet && probe->ranged && outcome.httpStatus == rangeNotSatisfiable) {
            askWithoutRange(probe);
            return;
        }
        complete(probe, outcome);
    }

    // Reports the address and starts the next one waiting. The report comes
    // last: the one it reaches may cancel everything.
    void complete(AddressProbe *probe, const ProbeOutcome &outcome)
    {
        const qsizetype index = probe->index;
        drop(probe);
        fillSlots();
        if (m_events->probed)
            m_events->probed(index, outcome);
    }

    void drop(AddressProbe *probe)
    {
        probe->deadline.stop();
        probe->headPatience.stop();
        if (probe->reply)
            forget(probe->reply, probe);
        m_open.removeOne(probe);
        probe->deleteLater();
    }

    // Aborting a reply reports it finished at once: cut it off from the probe first.
    static void forget(QNetworkReply *reply, AddressProbe *probe)
    {
        QObject::disconnect(reply, nullptr, probe, nullptr);
        reply->abort();
        reply->deleteLater();
    }

    const LinkProbeLimits *m_limits;
    const LinkProbeEvents *m_events;
    QNetworkAccessManager m_manager;
    QList<QUrl> m_urls;
    qsizetype m_next = 0;
    QList<AddressProbe *> m_open;
};

} // namespace

extern "C" Q_DECL_EXPORT LinkProber *rozevuz_create_link_prober(const LinkProbeLimits *limits,
                                                                const LinkProbeEvents *events)
{
    return new NetworkLinkProber(limits, events);
}
