#pragma once

#include <QFutureWatcher>
#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

#include "core/linkcheck/link_probe.h"
#include "core/upload/image_host.h"

namespace lookup {
class HttpTransport;
}

namespace upload {

// Uploads a list of pictures, one after the other, each through the hosts in
// the member's order: the next host is tried when one fails, a host that
// wants a key the member has not given is skipped. An address a host gives
// back is used only when the link check's own verdict says that it answers
// and is an image. Runs on the event loop; the requests go through the
// network module, loaded on the first run.
class UploadQueue : public QObject
{
    Q_OBJECT

public:
    struct FileResult
    {
        QString file;
        QUrl address;       // empty when no host took it
        QString host;       // the host's name when one did
        QStringList failures; // "Catbox: recusou o envio: pedido incompleto (HTTP 412)", in the order they came
    };

    explicit UploadQueue(QObject *parent = nullptr);
    ~UploadQueue() override;

    // The hosts to try, in order; when not set, config.ini's order as each
    // run starts.
    void setHosts(const QList<const ImageHost *> &hosts) { m_chosenHosts = hosts; }
    // How long an upload, and then the check of its address, may take.
    void setTimeouts(int uploadMs, int checkMs);

    // Starts uploading `files`, replacing a run still going. False, with the
    // reason in `error`, when the network module cannot be loaded.
    bool start(const QStringList &files, QString *error);
    // Stops; the files not done yet stay without an address.
    void cancel();

    bool isRunning() const { return m_running; }
    const QList<FileResult> &results() const { return m_results; }

signals:
    // What the queue is doing, for the member ("Enviando foto.png ao ImgBB...").
    void situation(qsizetype fileIndex, const QString &text);
    // How much of the file has gone out to the host now taking it, 0 to 100.
    void sent(qsizetype fileIndex, int percent);
    // A host failed one file: "ImgBB: não respondeu a tempo".
    void hostFailed(qsizetype fileIndex, const QString &failure);
    // A file is over: with an address, or with every host failed.
    void fileDone(qsizetype fileIndex);
    void finished(bool cancelled);

private:
    bool ensureModule(QString *error);
    void findKeys(qsizetype hostIndex);
    void startFile();
    void tryHost();
    void send(const ImageHost &host, const QString &problem, const std::optional<UploadRequest> &upload);
    void uploaded(const ImageHost &host, const HostAnswer &answer);
    void checked(const ImageHost &host, QUrl address, const ProbeOutcome &outcome);
    void failHost(const ImageHost &host, const QString &problem);
    void endFile();
    void finish(bool cancelled);
    QString withoutKeys(QString text) const;

    QList<const ImageHost *> m_chosenHosts;
    QList<const ImageHost *> m_hosts; // this run's
    QHash<const ImageHost *, QString> m_keys;
    QStringList m_files;
    QList<FileResult> m_results;
    qsizetype m_file = 0;
    qsizetype m_host = 0;
    quint64 m_run = 0;
    bool m_running = false;
    int m_uploadTimeoutMs = 0;
    LinkProbeLimits m_limits;
    LinkProbeEvents m_events; // before the prober, which holds a pointer to it
    std::unique_ptr<LinkProber> m_prober;
    std::unique_ptr<lookup::HttpTransport> m_transport;
    // The upload being made ready away from the window's thread: the file
    // read for its type and boundary, the request built.
    struct Prepared
    {
        std::optional<UploadRequest> upload;
        QString problem; // when the file could not be read
    };
    QFutureWatcher<Prepared> m_preparing;
};

} // namespace upload
