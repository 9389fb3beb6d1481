/*
 * Runs on the worker thread. takeRound opens the video on first use through ensureOpen, asks the
 * chooser for the next round's times and decodes each one, emitting a full picture, a thumbnail
 * and progress for each before roundFinished; the window's thread can set the atomic cancel flag
 * meanwhile.
 */
#include "captures/frame_worker.h"

#include "captures/frame_images.h"
#include "core/frames/frame_choice.h"

FrameWorker::FrameWorker(OpenVideoFunction openVideo, QString videoPath, QSize thumbnailSize)
    : m_openVideo(openVideo), m_videoPath(std::move(videoPath)), m_thumbnailSize(thumbnailSize)
{
}

FrameWorker::~FrameWorker() = default;

bool FrameWorker::ensureOpen()
{
    if (m_chooser)
        return true;
    QString error;
    m_video.reset(m_openVideo(m_videoPath, &error));
    if (!m_video) {
        emit failed(error);
        return false;
    }
    m_chooser = std::make_unique<frames::FrameChooser>(*m_video);
    return true;
}

void FrameWorker::takeRound(int count)
{
    if (m_cancelled) {
        emit roundFinished(0, true);
        return;
    }
    if (!ensureOpen()) {
        emit roundFinished(0, false);
        return;
    }
    const QList<qint64> times = m_chooser->nextRound(count);
    int offered = 0;
    // The flag is checked before each time, so a cancel stops the round after the current picture;
    // a time that fails to decode is skipped, but it still counts in the progress.
    for (qsizetype i = 0; i < times.size() && !m_cancelled; ++i) {
        QString error;
        if (std::optional<frames::Candidate> candidate = m_chooser->candidateAt(times.at(i), &error)) {
            const QImage picture = frames::toImage(candidate->frame);
            const QImage thumbnail = picture.scaled(m_thumbnailSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            emit candidateReady(picture, thumbnail, candidate->frame.timeMs, candidate->good);
            ++offered;
        }
        emit roundProgress(int(i + 1), int(times.size()));
    }
    emit roundFinished(offered, m_cancelled);
}
