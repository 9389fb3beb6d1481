#include "captures/frame_images.h"

#include <QDir>
#include <QSaveFile>

#include "core/frames/frame_names.h"

using namespace Qt::StringLiterals;

namespace frames {

QImage toImage(const VideoFrame &frame)
{
    if (frame.isNull())
        return {};
    const QImage view(reinterpret_cast<const uchar *>(frame.pixels.constData()), frame.width, frame.height,
                      frame.stride, QImage::Format_RGB32);
    return view.copy();
}

namespace {

QString savePng(const QImage &image, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return path + u": "_s + file.errorString();
    if (!image.save(&file, "PNG")) {
        file.cancelWriting();
        return path + u": não foi possível gravar a imagem"_s;
    }
    if (!file.commit())
        return path + u": "_s + file.errorString();
    return {};
}

} // namespace

QString savePictures(const QList<Picture> &pictures, const QString &videoPath, const QString &folder,
                   QStringList *written)
{
    if (!QDir().mkpath(folder))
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
        written->append(path);
    }
    return {};
}

} // namespace frames
