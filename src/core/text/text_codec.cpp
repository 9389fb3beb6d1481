#include "core/text/text_codec.h"

#include "core/text/huge_pages.h"
#include "core/text/plain_runs.h"

#include <algorithm>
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

} // namespace

int byteFor(char32_t c)
{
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
    out.reserve(text.size() + text.size() / 16);
    appendEncoded(out, text);
    return out;
}

namespace {

// What each of the first 256 characters becomes: its byte, or one of the two
// markers below. Looked up once a character, with no branch per range.
constexpr short lineBreak = -1;
constexpr short noByte = -2;

constexpr std::array<short, 256> lowTable()
{
    std::array<short, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[c] = (c < 0x80 || c >= 0xA0) ? short(c) : noByte;
    table['\r'] = lineBreak;
    table['\n'] = lineBreak;
    return table;
}

constexpr std::array<short, 256> low = lowTable();

// The longest a character's bytes can be: "&#1114111;".
constexpr qsizetype longestBytes = 10;

// Characters encoded between two checks of the room left, and the bytes
// whose pages are made present at a time.
constexpr qsizetype stretchCharacters = 256 * 1024;
constexpr qsizetype populateBytes = 256 * 1024;

// Writes at the end of `out`, growing it as needed and cutting it to what was
// written when done. CR LF, lone CR and lone LF all
// become CR LF.
class BulkWriter
{
public:
    BulkWriter(QByteArray &out, qsizetype expected) : m_out(out)
    {
        const qsizetype used = m_out.size();
        m_out.resize(used + expected + longestBytes);
        preferHugePages(m_out.data() + used, expected);
        m_at = m_out.data() + used;
        m_end = m_out.data() + m_out.size();
        m_ready = m_at;
    }
    ~BulkWriter() { m_out.resize(m_at - m_out.data()); }
    BulkWriter(const BulkWriter &) = delete;
    BulkWriter &operator=(const BulkWriter &) = delete;

    // Room for one more character's bytes, growing by half of what is left
    // to write: rare, since most text is one byte a character.
    void makeRoom(qsizetype left)
    {
        if (m_end - m_at >= longestBytes)
            return;
        const qsizetype used = m_at - m_out.data();
        m_out.resize(m_out.size() + left / 2 + 2 * longestBytes);
        m_at = m_out.data() + used;
        m_end = m_out.data() + m_out.size();
        m_ready = m_at;
    }
    // How many characters fit whatever each becomes.
    qsizetype roomInCharacters() const { return (m_end - m_at) / longestBytes; }
    // The pages the next `characters` take, at a byte each, made present
    // ahead of the writing, a quarter megabyte at a time.
    void prepareFor(qsizetype characters)
    {
        char *const needed = m_at + std::min(characters, qsizetype(m_end - m_at));
        if (needed <= m_ready)
            return;
        char *const upTo = std::min(m_end, std::max(needed, m_ready + populateBytes));
        populateForWriting(m_ready, upTo - m_ready);
        m_ready = upTo;
    }
    void put(char byte) { *m_at++ = byte; }
    // The first `count` of the eight characters at `at`, each its own byte;
    // the stretch leaves room for ten bytes a character, so eight fit.
    void putOwnBytes(const char16_t *at, int count)
    {
        plainruns::putOwnBytes(at, m_at);
        m_at += count;
    }
    void putReference(char32_t c)
    {
        *m_at++ = '&';
        *m_at++ = '#';
        char digits[8];
        int count = 0;
        do {
            digits[count++] = char('0' + c % 10);
            c /= 10;
        } while (c != 0);
        while (count > 0)
            *m_at++ = digits[--count];
        *m_at++ = ';';
    }

private:
    QByteArray &m_out;
    char *m_at = nullptr;
    char *m_end = nullptr;
    char *m_ready = nullptr; // the pages up to here are present
};

} // namespace

void appendEncoded(QByteArray &out, QStringView text)
{
    const char16_t *at = text.utf16();
    const char16_t *const end = at + text.size();
    // One byte a character, and a line break's second byte, cover nearly
    // every post; anything longer grows the buffer in makeRoom.
    BulkWriter writer(out, text.size() + text.size() / 16);
    while (at < end) {
        writer.makeRoom(end - at);
        // The room is checked once a stretch, not once a character.
        const char16_t *const stretchEnd
            = at + std::min({qsizetype(end - at), writer.roomInCharacters(), stretchCharacters});
        writer.prepareFor(stretchEnd - at);
        while (at < stretchEnd) {
            if (stretchEnd - at >= 8) {
                if (const int run = plainruns::ownByteCharacters(at)) {
                    writer.putOwnBytes(at, run);
                    at += run;
                    continue;
                }
            }
            char32_t c = *at++;
            if (c >= 0x20 && c < 0x80) { // nearly every character of a post
                writer.put(char(c));
                continue;
            }
            if (c < 0x100) {
                const short byte = low[c];
                if (byte >= 0) {
                    writer.put(char(byte));
                    continue;
                }
                if (byte == lineBreak) {
                    if (c == u'\r' && at < end && *at == u'\n')
                        ++at;
                    writer.put('\r');
                    writer.put('\n');
                    continue;
                }
                writer.putReference(c);
                continue;
            }
            if (QChar::isHighSurrogate(c) && at < end && QChar::isLowSurrogate(*at))
                c = QChar::surrogateToUcs4(char16_t(c), *at++);
            const int byte = byteFor(c);
            if (byte >= 0)
                writer.put(char(byte));
            else
                writer.putReference(c);
        }
    }
}

QString decode(const QByteArray &bytes)
{
    QString text;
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
