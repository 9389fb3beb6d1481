/*
 * Turns decoded frames into images and writes chosen pictures to disk as PNG. savePictures checks
 * the folder through folderTarget and makes it, asks frameFileNames for one name per picture time,
 * then writes each picture through savePng and stops at the first failure.
 */
#include "captures/frame_images.h"

#include <QBuffer>
#include <QDir>

#include "core/frames/frame_names.h"
#include "core/files/atomic_file.h"

using namespace Qt::StringLiterals;

namespace frames {

QImage toImage(const VideoFrame &frame)
{
    if (frame.isNull())
        return {};
    // The view borrows frame.pixels without owning them, with frame.stride as the bytes per line;
    // the copy on return gives the image pixels of its own, so it outlives the frame.
    const QImage view(reinterpret_cast<const uchar *>(frame.pixels.constData()), frame.width, frame.height,
                      frame.stride, QImage::Format_RGB32);
    return view.copy();
}

namespace {

// Through the program's one writer, so a link at the name is followed only
// when it is the user's.
QString savePng(const QImage &image, const QString &path)
{
    // The PNG is encoded in memory first, so the file is written in a single call.
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return path + u": não foi possível gravar a imagem"_s;
    return writeFileAtomically(path, png);
}

} // namespace

QString savePictures(const QList<Picture> &pictures, const QString &videoPath, const QString &folder,
                   QStringList *written)
{
    QString target;
    if (const QString refused = folderTarget(folder, target); !refused.isEmpty())
        return refused;
    if (!QDir().mkpath(target))
        return folder + u": não foi possível criar a pasta"_s;
    QList<qint64> times;
    for (const Picture &picture : pictures)
        times.append(picture.timeMs);
    const QStringList names = frameFileNames(videoPath, times);
    const QDir dir(folder);
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        const QString path = dir.absoluteFilePath(names.at(i));
        if (const QString failure = savePng(pictures.at(i).image, path); !failure.isEmpty())
            return failure;
        // A path is appended only after its file is written, so after a failure `written` lists
        // just the pictures saved before it.
        written->append(path);
    }
    return {};
}

} // namespace frames
