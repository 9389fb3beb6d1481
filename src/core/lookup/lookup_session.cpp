#include "core/lookup/lookup_session.h"

#include <QElapsedTimer>
#include <QHash>
#include <QTimer>

#include <algorithm>
#include <chrono>

#include "core/linkcheck/link_prober_loader.h"
#include "core/lookup/http_transport.h"
#include "core/lookup/http_transport_loader.h"
#include "core/lookup/service_values.h"

namespace lookup {

using namespace Qt::StringLiterals;

namespace {

// When each host that asks for room between requests may take the next
// one, for every session of the program: a request takes the first free
// turn and the ones after it queue behind. The turn after an answer starts
// from the answer, so that two requests never reach the host closer than
// the room it asks, however long the way there took.
class RequestSpacing
{
public:
    // How long `request` waits for its turn, which it takes.
    qint64 takeTurn(const Request &request)
    {
        if (request.spacingMs <= 0)
            return 0;
        const qint64 now = elapsed();
        qint64 &next = m_next[hostOf(request)];
        const qint64 turn = std::max(now, next);
        next = turn + request.spacingMs;
        return turn - now;
    }

    void answered(const Request &request)
    {
        if (request.spacingMs <= 0)
            return;
        // A millisecond over: the clocks count whole milliseconds.
        qint64 &next = m_next[hostOf(request)];
        next = std::max(next, elapsed() + request.spacingMs + 1);
    }

private:
    static QString hostOf(const Request &request)
    {
        return request.url.host() + u':' + QString::number(request.url.port());
    }

    qint64 elapsed()
    {
        if (!m_clock.isValid())
            m_clock.start();
        return m_clock.elapsed();
    }

    QElapsedTimer m_clock;
    QHash<QString, qint64> m_next;
};

RequestSpacing &requestSpacing()
{
    static RequestSpacing spacing;
    return spacing;
}

} // namespace

Session::Session(const Source &source, const SourceSettings &settings, QObject *parent)
    : QObject(parent)
    , m_source(source)
    , m_settings(settings)
{
}

Session::~Session()
{
    cancel();
}

void Session::search(const QString &query, const Options &options)
{
    m_query = query.simplified();
    emit progress(u"Buscando “"_s + m_query + u"” no "_s + m_source.serviceName() + u"..."_s);
    run(m_source.search(m_query, options, m_settings), Purpose::Search);
}

void Session::fetch(const Candidate &candidate, const Options &options)
{
    emit progress(u"Lendo os dados de “"_s + candidate.title + u"” no "_s + m_source.serviceName() + u"..."_s);
    run(m_source.fetch(candidate, options, m_settings), Purpose::Fetch);
}

void Session::cancel()
{
    ++m_run;
    m_job.reset();
    if (m_transport)
        m_transport->cancel();
}

void Session::run(std::unique_ptr<Job> job, Purpose purpose)
{
    cancel();
    m_job = std::move(job);
    m_purpose = purpose;
    // The answer comes back later even when it is known now, as it would
    // from the network: callers connect once and never see a reentrant call.
    const quint64 run = m_run;
    QTimer::singleShot(0, this, [this, run] {
        if (run != m_run)
            return;
        if (!m_source.keyName().isEmpty() && m_settings.key.isEmpty()) {
            fail({Failure::Kind::NoKey, u"Nenhuma chave do "_s + m_source.serviceName()
                                            + u" informada. Informe a sua em Formulário > Chave do "_s
                                            + m_source.serviceName() + u"..."_s});
            return;
        }
        if (ensureTransport())
            sendNext();
    });
}

bool Session::ensureTransport()
{
    if (m_transport)
        return true;
    QString error;
    const CreateHttpTransportFunction create = loadHttpTransportModule(&error);
    if (!create) {
        fail({Failure::Kind::NoModule, networkModuleFailureSentence(error)});
        return false;
    }
    m_transport.reset(create());
    return true;
}

void Session::sendNext()
{
    const quint64 run = m_run;
    const Request request = m_job->next();
    const qint64 wait = requestSpacing().takeTurn(request);
    const auto send = [this, run, request] {
        if (run != m_run)
            return;
        m_transport->get(request, m_timeoutMs, [this, run, request](const Reply &reply) {
            requestSpacing().answered(request);
            if (run == m_run)
                received(reply);
        });
    };
    if (wait <= 0) {
        send();
        return;
    }
    emit progress(u"Aguardando a vez no "_s + m_source.serviceName() + u"..."_s);
    // A precise timer: a coarse one may fire early.
    QTimer::singleShot(std::chrono::milliseconds(wait), Qt::PreciseTimer, this, send);
}

void Session::received(const Reply &reply)
{
    if (reply.failure == Reply::Failure::None && reply.status == 200) {
        if (m_job->take(reply.body))
            sendNext();
        else
            finish();
        return;
    }
    const bool answered = reply.failure == Reply::Failure::None;
    // A request that got no answer at all is asked about as status 0.
    if (m_job->completeWithout(answered ? reply.status : 0)) {
        finish();
        return;
    }
    if (answered && m_job->refused(reply.status)) {
        sendNext();
        return;
    }
    if (const std::optional<Failure> own = m_job->failure())
        fail(*own);
    else
        fail(failureOf(reply, m_source.serviceName(), m_timeoutMs));
}

void Session::finish()
{
    if (const std::optional<Failure> own = m_job->failure()) {
        fail(*own);
        return;
    }
    const std::unique_ptr<Job> job = std::move(m_job);
    if (m_purpose == Purpose::Fetch) {
        Fetched values = job->fetched();
        checkFetched(values);
        emit fetched(values);
        return;
    }
    QList<Candidate> candidates = job->candidates();
    checkCandidates(candidates);
    if (candidates.isEmpty()) {
        fail({Failure::Kind::NothingFound,
              u"Nada encontrado no "_s + m_source.serviceName() + u" para “"_s + m_query + u"”."_s});
        return;
    }
    emit searched(candidates);
}

void Session::fail(const Failure &failure)
{
    m_job.reset();
    emit failed(failure);
}

} // namespace lookup
