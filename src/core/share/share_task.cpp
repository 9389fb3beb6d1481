/*
 * Runs one job on a std::thread. launch resets the shared progress and total and starts work. work
 * walks the release if asked, picks the piece size and the .torrent's path, calls the module,
 * writes the file and builds the links. report then hands the outcome to the object's thread,
 * which joins the worker and emits finished(). m_progress and m_total are read across threads
 * while work runs; m_outcome and m_running change only on the object's thread.
 */
#include "core/share/share_task.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>

#include "core/share/piece_size.h"
#include "core/share/share_files.h"
#include "core/share/share_run.h"
#include "core/share/torrent_settings.h"
#include "core/files/text_file.h"

using namespace Qt::StringLiterals;

ShareTask::ShareTask(QObject *parent) : QObject(parent) {}

ShareTask::~ShareTask()
{
    // Cancelling first means the join waits only until the module sees the flag.
    cancel();
    join();
}

void ShareTask::start(const ShareJob &job, const QString &torrentPath)
{
    launch(job, {}, torrentPath, false);
}

void ShareTask::startFromRelease(const QString &releasePath, const ShareJob &job, const QString &torrentPath,
                                 bool keepOptions)
{
    launch(job, releasePath, torrentPath, keepOptions);
}

void ShareTask::launch(const ShareJob &job, const QString &releasePath, const QString &torrentPath, bool keepOptions)
{
    // The earlier thread must be joined before m_progress is replaced, since its module call holds
    // the old pointer.
    join();
    m_progress = std::make_unique<ShareProgress>();
    m_outcome = {};
    // A provisional total; a release walked on the thread sets it again once its files are known.
    m_total = totalSize(job);
    m_running = true;
    // The job and paths are captured by value, so the thread owns its copies.
    m_thread = std::thread([this, job, releasePath, torrentPath, keepOptions] {
        work(job, releasePath, torrentPath, keepOptions);
    });
}

void ShareTask::cancel()
{
    if (m_progress)
        m_progress->cancel = true;
}

void ShareTask::join()
{
    if (m_thread.joinable())
        m_thread.join();
}

void ShareTask::work(ShareJob job, const QString &releasePath, QString torrentPath, bool keepOptions)
{
    ShareOutcome outcome;
    // A failure to keep the options is not the job's: it is said, and the job goes on.
    const QString settingsError = keepOptions ? writeTorrentSettings(job.torrent) : QString();
    if (!releasePath.isEmpty()) {
        outcome.error = shareFilesFrom(releasePath, &job);
        if (!outcome.error.isEmpty()) {
            report(outcome);
            return;
        }
        m_total = totalSize(job);
        if (job.torrent.pieceSize == 0)
            job.torrent.pieceSize = automaticPieceSize(m_total, job.torrent.hybrid);
        if (torrentPath.isEmpty())
            torrentPath = QFileInfo(QDir::cleanPath(QFileInfo(releasePath).absoluteFilePath())).absolutePath() + u'/'
                + torrentFileName(job);
    }
    outcome.totalSize = m_total;
    QString moduleError;
    if (!runShareJob(job, m_progress.get(), &outcome.result, &moduleError)) {
        outcome.moduleMissing = true;
        outcome.error = u"o módulo de compartilhamento não pôde ser carregado: "_s + moduleError;
    } else if (outcome.result.failure != ShareFailure::None) {
        outcome.error = shareFailureMessage(outcome.result);
    } else if (!outcome.result.cancelled) {
        if (job.makeTorrent) {
            // A cancel that comes while the file is written comes too late
            // to matter: the file is whole or not there.
            outcome.error = writeFileAtomically(torrentPath, outcome.result.torrent);
            if (outcome.error.isEmpty())
                outcome.torrentPath = torrentPath;
        }
        if (job.makeEd2k)
            outcome.ed2kLinks = ed2kLinks(job, outcome.result);
    }
    if (outcome.error.isEmpty())
        outcome.error = settingsError;
    report(outcome);
}

void ShareTask::report(const ShareOutcome &outcome)
{
    // Queued to the object's thread, where the join waits only for the worker to return after this
    // call. m_running is cleared before finished(), so slots see the task stopped.
    QMetaObject::invokeMethod(this, [this, outcome] {
        join();
        m_outcome = outcome;
        m_running = false;
        emit finished();
    }, Qt::QueuedConnection);
}
