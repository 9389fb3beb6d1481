#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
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
    qint64 totalSize = 0;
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
    // The same for the release at `releasePath`, walked on the task's thread
    // into the job's files (the rest of `job` says what to make and how);
    // the piece size is chosen there when the job leaves it at 0, and the
    // .torrent goes beside the release when `torrentPath` is empty. With
    // `keepOptions`, the .torrent options are written to config.ini first.
    void startFromRelease(const QString &releasePath, const ShareJob &job, const QString &torrentPath,
                          bool keepOptions);
    void cancel();
    bool isRunning() const { return m_running; }
    qint64 bytesDone() const { return m_progress ? m_progress->bytesDone.load() : 0; }
    qint64 totalBytes() const { return m_total.load(); }
    const ShareOutcome &outcome() const { return m_outcome; }

signals:
    void finished();

private:
    void launch(const ShareJob &job, const QString &releasePath, const QString &torrentPath, bool keepOptions);
    void work(ShareJob job, const QString &releasePath, QString torrentPath, bool keepOptions);
    void join();
    void report(const ShareOutcome &outcome);

    std::unique_ptr<ShareProgress> m_progress;
    std::thread m_thread;
    ShareOutcome m_outcome;
    std::atomic<qint64> m_total{0};
    bool m_running = false;
};
