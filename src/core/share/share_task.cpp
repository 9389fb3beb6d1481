#include "core/share/share_task.h"

#include <QMetaObject>

#include "core/share/share_files.h"
#include "core/share/share_run.h"
#include "core/files/text_file.h"

using namespace Qt::StringLiterals;

ShareTask::ShareTask(QObject *parent) : QObject(parent) {}

ShareTask::~ShareTask()
{
    cancel();
    join();
}

void ShareTask::start(const ShareJob &job, const QString &torrentPath)
{
    join();
    m_progress = std::make_unique<ShareProgress>();
    m_outcome = {};
    m_total = totalSize(job);
    m_running = true;
    m_thread = std::thread([this, job, torrentPath] { work(job, torrentPath); });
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

void ShareTask::work(const ShareJob &job, const QString &torrentPath)
{
    ShareOutcome outcome;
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
    QMetaObject::invokeMethod(this, [this, outcome] {
        join();
        m_outcome = outcome;
        m_running = false;
        emit finished();
    }, Qt::QueuedConnection);
}
