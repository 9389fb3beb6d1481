#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/frames/video_frames.h"

namespace frames {

// The frame as an image, sharing nothing with `frame` once made.
QImage toImage(const VideoFrame &frame);

// A picture ready to save: the image and where it sits in the video.
struct Picture
{
    QImage image;
    qint64 timeMs = 0;
};

// Writes each picture as PNG into `folder` (made when missing), named after
// `videoPath` and the frame's time. Returns the error text of the first
// write that failed, empty when all were written; `written` gets the full
// paths written, in order.
QString savePictures(const QList<Picture> &pictures, const QString &videoPath, const QString &folder,
                   QStringList *written);

} // namespace frames
