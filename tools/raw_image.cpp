// Build step: turns a picture into raw pixels (width and height as 16-bit
// little-endian numbers, then rows of 32-bit 0xffRRGGBB pixels in the
// machine's byte order), so that the program shows its decorations without
// starting the image decoders or converting pixels.
#include <QFile>
#include <QImage>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: raw_image IN.png OUT.rgb\n");
        return 2;
    }
    const QImage image = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    if (image.isNull() || image.width() > 0xFFFF || image.height() > 0xFFFF) {
        std::fprintf(stderr, "raw_image: cannot read %s\n", argv[1]);
        return 1;
    }
    QFile out(QString::fromLocal8Bit(argv[2]));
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
