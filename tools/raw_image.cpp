// Build step: turns a picture into raw pixels (width and height as 16-bit
// little-endian numbers, then rows of 32-bit 0xffRRGGBB pixels in the
// machine's byte order), so that the program shows its decorations without
// starting the image decoders or converting pixels. With --alpha the pixels
// are premultiplied 0xAARRGGBB instead, for pictures with transparent parts
// (the window icon).
#include <QFile>
#include <QImage>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    const bool alpha = argc == 4 && std::strcmp(argv[1], "--alpha") == 0;
    if (argc != 3 && !alpha) {
        std::fprintf(stderr, "usage: raw_image [--alpha] IN.png OUT.rgb\n");
        return 2;
    }
    const char *in = argv[argc - 2];
    const QImage::Format format = alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    const QImage image = QImage(QString::fromLocal8Bit(in)).convertToFormat(format);
    if (image.isNull() || image.width() > 0xFFFF || image.height() > 0xFFFF) {
        std::fprintf(stderr, "raw_image: cannot read %s\n", in);
        return 1;
    }
    QFile out(QString::fromLocal8Bit(argv[argc - 1]));
    if (!out.open(QIODevice::WriteOnly))
        return 1;
    const auto w = static_cast<quint16>(image.width());
    const auto h = static_cast<quint16>(image.height());
    const char header[4] = {char(w & 0xFF), char(w >> 8), char(h & 0xFF), char(h >> 8)};
    out.write(header, 4);
    for (int y = 0; y < image.height(); ++y)
        out.write(reinterpret_cast<const char *>(image.constScanLine(y)), qint64(image.width()) * 4);
    return out.error() == QFileDevice::NoError ? 0 : 1;
}
