/*
 * Converts between text and Windows-1252 bytes. byteFor maps a code point to its byte by range or
 * by a search of high. appendEncoded makes every line break CR LF and writes a character with no
 * byte as "&#N;". decode maps each byte back through the same table, and encode reserves room and
 * then calls appendEncoded.
 */
#include "core/text_codec.h"

#include <array>

namespace textcodec {

namespace {

// Bytes 0x80..0x9F; 0 marks the five bytes the code page leaves undefined,
// which decode to the C1 control of the same number.
constexpr std::array<char16_t, 32> high = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

void appendReference(QByteArray &out, char32_t c)
{
    out.append("&#");
    out.append(QByteArray::number(static_cast<uint>(c)));
    out.append(';');
}

} // namespace

int byteFor(char32_t c)
{
    // U+0080 to U+009F are not in these ranges or in high, so they get -1 and are written as
    // references; U+20AC is high[0] and gives 0x80.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    for (size_t i = 0; i < high.size(); ++i) {
        if (high[i] != 0 && high[i] == c)
            return static_cast<int>(0x80 + i);
    }
    return -1;
}

QByteArray encode(const QString &text)
{
    QByteArray out;
    // A sixteenth extra leaves room for the second byte that each LF or lone CR gains.
    out.reserve(text.size() + text.size() / 16);
    appendEncoded(out, text);
    return out;
}

void appendEncoded(QByteArray &out, QStringView text)
{
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar ch = text.at(i);
        char32_t c = ch.unicode();
        if (c == u'\r' || c == u'\n') {
            // CR LF is taken as one break, so "a\r\nb" stays "a\r\nb" and is not doubled.
            if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n')
                ++i;
            out.append("\r\n");
            continue;
        }
        if (c < 0x80) {
            out.append(static_cast<char>(c));
            continue;
        }
        // A valid pair is one code point, so U+1F600 becomes "&#128512;"; a lone surrogate is
        // written as a reference to its own value.
        if (ch.isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(ch, text.at(i + 1));
            ++i;
        }
        const int byte = byteFor(c);
        if (byte >= 0)
            out.append(static_cast<char>(byte));
        else
            appendReference(out, c);
    }
}

QString decode(const QByteArray &bytes)
{
    QString text;
    // There is exactly one character per byte, so the size is fixed up front; an undefined byte
    // decodes to the C1 control of the same number.
    text.resize(bytes.size());
    QChar *out = text.data();
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        if (u >= 0x80 && u <= 0x9F && high[u - 0x80] != 0)
            *out++ = QChar(high[u - 0x80]);
        else
            *out++ = QChar(char16_t(u));
    }
    return text;
}

} // namespace textcodec
