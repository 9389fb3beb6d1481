#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

#include "core/frames/video_frames.h"

namespace frames {
class FrameChooser;
}

// Decodes the candidates of the screenshots window on a thread of its own,
// so the window never waits on the decoder. Made on the window's thread,
// moved to the worker thread; its slots run there and its signals arrive
// queued at the window.
class FrameWorker : public QObject
{
    Q_OBJECT

public:
    FrameWorker(OpenVideoFunction openVideo, QString videoPath, QSize thumbnailSize);
    ~FrameWorker() override;

    // Asked from the window's thread: the round stops after the picture
    // being decoded, or does not start when it has not yet.
    void cancel() { m_cancelled = true; }
    // Asked from the window's thread before it asks for a round.
    void clearCancel() { m_cancelled = false; }

public slots:
    // Opens the video (once) and decodes the next round of candidates.
    void takeRound(int count);

signals:
    void candidateReady(const QImage &picture, const QImage &thumbnail, qint64 timeMs, bool good);
    void roundProgress(int done, int total);
    void roundFinished(int offered, bool cancelled);
    void failed(const QString &reason);

private:
    bool ensureOpen();

    OpenVideoFunction m_openVideo;
    QString m_videoPath;
    QSize m_thumbnailSize;
    std::unique_ptr<VideoFrameSource> m_video;
    std::unique_ptr<frames::FrameChooser> m_chooser;
    std::atomic_bool m_cancelled = false;
};
