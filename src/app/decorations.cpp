#include "app/decorations.h"

#include <QImage>
#include <QResource>

QPixmap rawPixmap(const QString &resourcePath)
{
    const QByteArray data = QResource(resourcePath).uncompressedData();
    if (data.size() < 4)
        return {};
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    const int width = bytes[0] | (bytes[1] << 8);
    const int height = bytes[2] | (bytes[3] << 8);
    if (data.size() != 4 + qsizetype(width) * height * 4)
        return {};
    const QImage image(bytes + 4, width, height, width * 4, QImage::Format_RGB32);
    return QPixmap::fromImage(image);
}
