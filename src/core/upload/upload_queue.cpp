/*
 * Uploads each file in turn through an ordered list of image hosts, moving to the next host when
 * one fails. A run first fetches the keys one host at a time, then goes file by file. For each
 * host it builds the request on a pool thread, posts it through the loaded transport, probes the
 * address that comes back, and either keeps it or tries the next host. Every asynchronous callback
 * captures the run counter `m_run` and does nothing once `finish` or a new `start` has bumped it.
 */
#include "core/upload/upload_queue.h"

#include <QFile>
#include <QFileInfo>
#include <QPromise>
#include <QThreadPool>
#include <QTimer>

#include "core/linkcheck/link_prober_loader.h"
#include "core/linkcheck/link_verdict.h"
#include "core/lookup/http_transport.h"
#include "core/lookup/http_transport_loader.h"
#include "core/lookup/service_key.h"

namespace upload {

using namespace Qt::StringLiterals;

namespace {

// The check timeout used until `setTimeouts` replaces it.
constexpr int defaultCheckTimeoutMs = 15'000;

QString fileNameOf(const QString &path)
{
    return QFileInfo(path).fileName();
}

QString unreadable(const QString &reason)
{
    return u"não foi possível ler o arquivo ("_s + reason + u')';
}

// The request for `path` to `host`: the file is read for its type and its
// form's boundary where it lies, never copied whole.
std::optional<UploadRequest> requestFor(const ImageHost &host, const QUrl &base, const QString &key,
                                        const QString &path, QString *problem)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = unreadable(file.errorString());
        return std::nullopt;
    }
    // Only the first `pictureHeadLength` bytes are read here; the open file itself goes to
    // `host.request`, which may read more from it.
    const QByteArray head = file.read(pictureHeadLength);
    std::optional<UploadRequest> upload = host.request(base, key, {.name = fileNameOf(path), .head = head, .file = &file});
    // Whatever made `host.request` fail, the reason recorded is the file's error string.
    if (!upload)
        *problem = unreadable(file.errorString());
    return upload;
}

} // namespace

UploadQueue::UploadQueue(QObject *parent)
    : QObject(parent)
    , m_uploadTimeoutMs(uploadTimeoutMs())
{
    m_limits.parallel = 1;
    m_limits.timeoutMs = defaultCheckTimeoutMs;
    // The probe index is ignored because only one address is probed at a time. The bounds check
    // keeps a late probe result from indexing past `m_hosts`.
    m_events.probed = [this](qsizetype, const ProbeOutcome &outcome) {
        if (m_running && m_host < m_hosts.size())
            checked(*m_hosts.at(m_host), m_results.at(m_file).address, outcome);
    };
}

UploadQueue::~UploadQueue()
{
    if (m_prober)
        m_prober->cancel();
    if (m_transport)
        m_transport->cancel();
}

void UploadQueue::setTimeouts(int uploadMs, int checkMs)
{
    m_uploadTimeoutMs = uploadMs;
    m_limits.timeoutMs = checkMs;
}

bool UploadQueue::start(const QStringList &files, QString *error)
{
    // Cancelling first bumps `m_run` through `finish`, so the old run's pending callbacks drop
    // out.
    cancel();
    if (!ensureModule(error))
        return false;
    // The host list is copied for this run, so a later `setHosts` does not change the run already
    // going.
    m_hosts = m_chosenHosts.isEmpty() ? hostsInOrder() : m_chosenHosts;
    ++m_run;
    m_running = true;
    m_files = files;
    m_results.clear();
    for (const QString &file : files)
        m_results.append({.file = file, .address = {}, .host = {}, .failures = {}});
    m_file = 0;
    m_keys.clear();
    findKeys(0);
    return true;
}

void UploadQueue::cancel()
{
    if (!m_running)
        return;
    if (m_transport)
        m_transport->cancel();
    if (m_prober)
        m_prober->cancel();
    m_preparing.disconnect(this);
    finish(true);
}

bool UploadQueue::ensureModule(QString *error)
{
    if (m_transport && m_prober)
        return true;
    const CreateHttpTransportFunction createTransport = loadHttpTransportModule(error);
    const CreateLinkProberFunction createProber = createTransport ? loadLinkProberModule(error) : nullptr;
    if (!createProber)
        return false;
    m_transport.reset(createTransport());
    // The percentage is worked in 64-bit before narrowing. For example, 512 bytes sent of 2048
    // gives 512*100/2048 = 25.
    m_transport->setUploadProgress([this](qint64 sent, qint64 total) {
        if (m_running)
            emit this->sent(m_file, static_cast<int>(sent * 100 / total));
    });
    m_prober.reset(createProber(&m_limits, &m_events));
    return true;
}

// The keys first, each from the environment, the session or the keyring,
// before the first file goes.
void UploadQueue::findKeys(qsizetype hostIndex)
{
    // Hosts that need no key are passed over without a lookup.
    while (hostIndex < m_hosts.size() && m_hosts.at(hostIndex)->keyName().isEmpty())
        ++hostIndex;
    if (hostIndex >= m_hosts.size()) {
        startFile();
        return;
    }
    const ImageHost *host = m_hosts.at(hostIndex);
    const quint64 run = m_run;
    // The keys are looked up in a chain: the next host is asked only from this callback, so the
    // lookups never overlap. A result from an earlier run is ignored.
    servicekey::find(host->keyName(), [this, run, host, hostIndex](const QString &key) {
        if (run != m_run || !m_running)
            return;
        m_keys.insert(host, key);
        findKeys(hostIndex + 1);
    });
}

void UploadQueue::startFile()
{
    if (m_file >= m_files.size()) {
        finish(false);
        return;
    }
    // Starts at -1 because `tryHost` pre-increments, so the first host tried is index 0.
    m_host = -1;
    tryHost();
}

// The next host that can take the file; when none is left, the file is over.
// The file is read, and the body made ready, on a thread of the pool: the
// window's thread only sends it.
void UploadQueue::tryHost()
{
    FileResult &result = m_results[m_file];
    // `m_host` keeps its place between calls, so after `failHost` the search resumes at the host
    // after the one that failed.
    while (++m_host < m_hosts.size()) {
        const ImageHost &host = *m_hosts.at(m_host);
        if (!host.keyName().isEmpty() && m_keys.value(&host).isEmpty())
            continue; // no key given: not this host
        // Drops the handler from the previous host, so only one `finished` handler calls `send`.
        m_preparing.disconnect(this);
        auto promise = std::make_shared<QPromise<Prepared>>();
        m_preparing.setFuture(promise->future());
        const quint64 run = m_run;
        connect(&m_preparing, &QFutureWatcher<Prepared>::finished, this, [this, run, &host] {
            if (run != m_run || !m_running)
                return;
            const Prepared prepared = m_preparing.result();
            send(host, prepared.problem, prepared.upload);
        });
        QThreadPool::globalInstance()->start(
            [promise, &host, base = hostBase(host), key = m_keys.value(&host), path = result.file] {
                promise->start();
                Prepared prepared;
                prepared.upload = requestFor(host, base, key, path, &prepared.problem);
                promise->addResult(std::move(prepared));
                promise->finish();
            });
        return;
    }
    // Reached when no host is left. It names each host skipped for lack of a key, or gives a
    // single general failure when there were none to skip.
    for (const ImageHost *host : std::as_const(m_hosts)) {
        if (!host->keyName().isEmpty() && m_keys.value(host).isEmpty())
            result.failures.append(host->name() + u": sem chave (informe-a em Formulário > Configurar envio de imagens...)"_s);
    }
    if (result.failures.isEmpty())
        result.failures.append(u"nenhum serviço de imagens na ordem de envio"_s);
    endFile();
}

// Sends the upload made ready, its body read from the file as it goes out.
void UploadQueue::send(const ImageHost &host, const QString &problem, const std::optional<UploadRequest> &upload)
{
    FileResult &result = m_results[m_file];
    // The body reopens the file by its path and streams it as it is sent.
    auto body = upload ? std::make_unique<MultipartBody>(upload->form, result.file) : nullptr;
    if (!body || !body->isOpen()) {
        result.failures.append(body ? unreadable(body->errorString()) : problem);
        emit hostFailed(m_file, result.failures.last());
        // An unreadable file ends that file at once, without trying the remaining hosts.
        endFile();
        return;
    }
    emit situation(m_file, u"Enviando "_s + fileNameOf(result.file) + u" ao "_s + host.name() + u"..."_s);
    const quint64 run = m_run;
    m_transport->post(upload->request, std::move(body), upload->form.contentType(), m_uploadTimeoutMs,
                      [this, run, &host](const lookup::Reply &reply) {
                          if (run == m_run && m_running)
                              uploaded(host, host.read(reply));
                      });
}

void UploadQueue::uploaded(const ImageHost &host, const HostAnswer &answer)
{
    if (answer.address.isEmpty()) {
        failHost(host, answer.problem);
        return;
    }
    m_results[m_file].address = answer.address;
    emit situation(m_file, u"Conferindo o endereço dado pelo "_s + host.name() + u"..."_s);
    // The verdict comes back through `m_events.probed`, which calls `checked`.
    m_prober->start({answer.address});
}

void UploadQueue::checked(const ImageHost &host, QUrl address, const ProbeOutcome &outcome)
{
    const LinkVerdict verdict = judgeProbe(outcome, true);
    if (isBadStatus(verdict.status)) {
        // A rejected address is not kept in the results.
        m_results[m_file].address.clear();
        QString problem = u"o endereço devolvido não serve ("_s + statusCaption(verdict.status);
        if (!verdict.detail.isEmpty())
            problem += u", "_s + verdict.detail;
        failHost(host, problem + u"): "_s + address.toString());
        return;
    }
    m_results[m_file].host = host.name();
    endFile();
}

void UploadQueue::failHost(const ImageHost &host, const QString &problem)
{
    FileResult &result = m_results[m_file];
    // Keys are masked before the text is stored or emitted.
    result.failures.append(host.name() + u": "_s + withoutKeys(problem));
    emit hostFailed(m_file, result.failures.last());
    // Later, so that a host failing at once cannot recurse through a long list.
    const quint64 run = m_run;
    // Deferred to the event loop so that a chain of hosts failing at once does not recurse.
    QTimer::singleShot(0, this, [this, run] {
        if (run == m_run && m_running)
            tryHost();
    });
}

void UploadQueue::endFile()
{
    // The post-increment means the index emitted is the file just done, while `m_file` already
    // points to the next one.
    const qsizetype done = m_file++;
    emit fileDone(done);
    // A `fileDone` handler may have cancelled the run.
    if (m_running)
        startFile();
}

void UploadQueue::finish(bool cancelled)
{
    m_running = false;
    // Invalidates every callback still pending for this run.
    ++m_run;
    emit finished(cancelled);
}

// A server may echo what it was sent: the member's key never goes further.
QString UploadQueue::withoutKeys(QString text) const
{
    // Every non-empty key the run found is replaced with `***`, wherever it appears in the text.
    for (const QString &key : m_keys) {
        if (!key.isEmpty())
            text.replace(key, u"***"_s);
    }
    return text;
}

} // namespace upload
