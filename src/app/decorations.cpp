/*
 * Turns resources of raw pixels into pixmaps, and builds the application icon from three of them.
 */
#include "app/decorations.h"

#include <QImage>
#include <QResource>

QPixmap rawPixmap(const QString &resourcePath, QImage::Format format)
{
    const QByteArray data = QResource(resourcePath).uncompressedData();
    if (data.size() < 4)
        return {};
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    // The four header bytes hold width then height, two bytes each, low byte first; for example 10
    // 00 20 00 gives 16 by 32.
    const int width = bytes[0] | (bytes[1] << 8);
    const int height = bytes[2] | (bytes[3] << 8);
    // Exactly four bytes per pixel must follow: 16 by 32 needs 2052 bytes, otherwise the pixmap is
    // null.
    if (data.size() != 4 + qsizetype(width) * height * 4)
        return {};
    const QImage image(bytes + 4, width, height, width * 4, format);
    return QPixmap::fromImage(image);
}

QIcon applicationIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48}) {
        const QString resource = u":/images/icon" + QString::number(size) + u".rgb";
        icon.addPixmap(rawPixmap(resource, QImage::Format_ARGB32_Premultiplied));
    }
    return icon;
}
