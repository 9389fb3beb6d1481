#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <thread>

#include "core/share/share_job.h"

// What a finished job left: the module's result, and what was made of it.
struct ShareOutcome
{
    ShareResult result;
    bool moduleMissing = false;
    QString error;        // one line for the member; empty when all went well or it was cancelled
    QString torrentPath;  // the .torrent written, if one was asked for
    QStringList ed2kLinks;
};

// One job on a thread of its own: the hashing, then the .torrent written
// through the atomic writer, so the thread that started it never waits on
// the disk. finished() comes on the starting thread's event loop. Deleting a
// running task cancels it and waits the second it takes to stop.
class ShareTask : public QObject
{
    Q_OBJECT

public:
    explicit ShareTask(QObject *parent = nullptr);
    ~ShareTask() override;

    // `torrentPath` is where the .torrent goes when the job asks for one.
    void start(const ShareJob &job, const QString &torrentPath);
    void cancel();
    bool isRunning() const { return m_running; }
    qint64 bytesDone() const { return m_progress ? m_progress->bytesDone.load() : 0; }
    qint64 totalBytes() const { return m_total; }
    const ShareOutcome &outcome() const { return m_outcome; }

signals:
    void finished();

private:
    void work(const ShareJob &job, const QString &torrentPath);
    void join();

    std::unique_ptr<ShareProgress> m_progress;
    std::thread m_thread;
    ShareOutcome m_outcome;
    qint64 m_total = 0;
    bool m_running = false;
};
