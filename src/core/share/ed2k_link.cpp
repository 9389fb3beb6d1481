/*
 * Builds one file's ed2k link from its name, size, MD4 and AICH root. The name goes in as its
 * UTF-8 bytes, each percent-encoded unless it is kept as is. The MD4 goes in as hexadecimal. The
 * AICH root goes through a bit buffer into base32.
 */
#include "core/share/ed2k_link.h"

using namespace Qt::StringLiterals;

namespace {

bool keptAsIs(char byte)
{
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9')
        || byte == '-' || byte == '_' || byte == '.' || byte == '~';
}

QString encodedName(const QString &fileName)
{
    static constexpr char hex[] = "0123456789abcdef";
    QString text;
    // Encoding byte by byte over UTF-8 means one non-ASCII character gives two to four "%xx"
    // groups, never a mix of raw and escaped bytes.
    for (const char byte : fileName.toUtf8()) {
        if (keptAsIs(byte)) {
            text += QLatin1Char(byte);
            continue;
        }
        text += u'%';
        text += QLatin1Char(hex[quint8(byte) >> 4]);
        text += QLatin1Char(hex[quint8(byte) & 15]);
    }
    return text;
}

} // namespace

QString base32(const QByteArray &bytes)
{
    static constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyz234567";
    QString text;
    quint32 buffer = 0;
    int bits = 0;
    for (const char byte : bytes) {
        // Only the low `bits` bits are read, and `bits` is at most 12 here, so older bits pushed
        // out of the 32-bit buffer are never needed.
        buffer = (buffer << 8) | quint8(byte);
        bits += 8;
        while (bits >= 5) {
            text += QLatin1Char(alphabet[(buffer >> (bits - 5)) & 31]);
            bits -= 5;
        }
    }
    // The leftover bits are padded on the right with zeros. A 20-byte AICH root is 160 bits,
    // exactly 32 characters, so nothing is left. One lone byte is 8 bits: one character from the
    // top 5, then the last 3 padded to a second.
    if (bits > 0)
        text += QLatin1Char(alphabet[(buffer << (5 - bits)) & 31]);
    return text;
}

QString ed2kLink(const QString &fileName, qint64 size, const QByteArray &md4, const QByteArray &aich)
{
    return u"ed2k://|file|"_s + encodedName(fileName) + u'|' + QString::number(size) + u'|'
        + QString::fromLatin1(md4.toHex()) + u"|h="_s + base32(aich) + u"|/"_s;
}
