#include "core/form/json_long_strings.h"

#include "core/text/huge_pages.h"
#include "core/text/plain_runs.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

bool isJsonSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The character of the escape that starts at raw[i] (the backslash); sets
// `length` to the escape's length. -1 for an escape the reader refuses.
int escapedCharacter(QByteArrayView raw, qsizetype i, qsizetype &length)
{
    if (i + 1 >= raw.size())
        return -1;
    length = 2;
    switch (raw[i + 1]) {
    case '"': return '"';
    case '\\': return '\\';
    case '/': return '/';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'u': break;
    default: return -1;
    }
    if (i + 5 >= raw.size())
        return -1;
    int code = 0;
    for (qsizetype k = i + 2; k < i + 6; ++k) {
        const int digit = hexValue(raw[k]);
        if (digit < 0)
            return -1;
        code = code * 16 + digit;
    }
    length = 6;
    return code;
}

bool isHighSurrogate(int code)
{
    return code >= 0xd800 && code <= 0xdbff;
}

bool isLowSurrogate(int code)
{
    return code >= 0xdc00 && code <= 0xdfff;
}

// Whether the escape at raw[i] (a high surrogate's) is followed by the low
// half of its pair.
bool pairedAt(QByteArrayView raw, qsizetype next)
{
    qsizetype length = 0;
    return next + 1 < raw.size() && raw[next] == '\\' && raw[next + 1] == 'u'
        && isLowSurrogate(escapedCharacter(raw, next, length));
}

struct StringProblem
{
    QString message; // with %1 where the position goes
    qsizetype position;
};

// The problem of the string inside raw[open] .. raw[close] (its quotes), if any.
std::optional<StringProblem> stringProblem(QByteArrayView raw, qsizetype open, qsizetype close)
{
    using namespace Qt::StringLiterals;
    bool lowExpected = false;
    for (qsizetype i = open + 1; i < close; ++i) {
        if (uchar(raw[i]) < 0x20)
            return StringProblem{u"caractere de controle sem escape dentro de um texto (posição %1)"_s, i};
        if (raw[i] != '\\') {
            if (lowExpected)
                return StringProblem{u"metade de um par de surrogates sem a outra (posição %1)"_s, i};
            continue;
        }
        qsizetype length = 0;
        const int code = escapedCharacter(raw, i, length);
        if (code < 0)
            return StringProblem{u"escape inválido dentro de um texto (posição %1)"_s, i};
        if (isLowSurrogate(code) != lowExpected || (isHighSurrogate(code) && !pairedAt(raw, i + length)))
            return StringProblem{u"metade de um par de surrogates sem a outra (posição %1)"_s, i};
        lowExpected = isHighSurrogate(code);
        i += length - 1;
    }
    return std::nullopt;
}

// Reads one long JSON string in a single pass: checks it as the JSON reader
// would, finds its closing quote and decodes it straight into place, every
// line break as CR LF. Anything it is unsure of (a raw control character, a
// bad escape, bytes that are not strict UTF-8) makes it give up, and the
// string stays for the JSON reader to judge.
class LongStringReader
{
    // Bytes of the text decoded between two preparations of the room ahead.
    static constexpr qsizetype stretchBytes = 256 * 1024;

public:
    // `origin` is where the offsets told to `passed` count from.
    LongStringReader(const char *begin, const char *end, const char *origin, const LongJsonStrings::Progress &passed)
        : m_in(reinterpret_cast<const uchar *>(begin))
        , m_end(reinterpret_cast<const uchar *>(end))
        , m_origin(reinterpret_cast<const uchar *>(origin))
        , m_passed(passed)
    {
    }

    // Reads from just past the opening quote; returns the closing quote's
    // address, or nullptr when the string is given up.
    const char *read(QString &out)
    {
        out.resize(m_end - m_in); // never more characters than bytes
        m_out = reinterpret_cast<char16_t *>(out.data());
        preferHugePages(m_out, out.size() * qsizetype(sizeof(char16_t)));
        char16_t *const first = m_out;
        while (m_in < m_end) {
            // A stretch of the text writes at most a character a byte: its
            // pages are made present before it is decoded.
            if (m_passed)
                m_passed(m_in - m_origin);
            const uchar *const stretchEnd = m_in + std::min<qsizetype>(m_end - m_in, stretchBytes);
            populateForWriting(m_out, (stretchEnd - m_in) * qsizetype(sizeof(char16_t)));
            while (m_in < stretchEnd) {
                // The output has a character for every byte up to the
                // document's end, so sixteen fit wherever sixteen bytes are left.
                if (m_end - m_in >= 16) {
                    const char *const in = reinterpret_cast<const char *>(m_in);
                    if (const int run = plainruns::plainJsonBytes(in)) {
                        plainruns::widenSixteen(in, m_out);
                        m_in += run;
                        m_out += run;
                        m_afterCr = false;
                        continue;
                    }
                }
                const uchar c = *m_in;
                if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
                    *m_out++ = c;
                    ++m_in;
                    m_afterCr = false;
                    continue;
                }
                if (c == '"') {
                    out.truncate(m_out - first);
                    out.squeeze();
                    return reinterpret_cast<const char *>(m_in);
                }
                if (!(c == '\\' ? readEscape() : c >= 0x80 && readUtf8()))
                    return nullptr;
            }
        }
        return nullptr; // never closed
    }

private:
    // A line break escape: CR LF, a lone LF and a lone CR all write CR LF.
    void lineBreak(int code)
    {
        if (!(code == '\n' && m_afterCr)) {
            *m_out++ = u'\r';
            *m_out++ = u'\n';
        }
        m_afterCr = code == '\r';
    }

    bool readEscape()
    {
        const QByteArrayView rest(m_in, m_end - m_in);
        qsizetype length = 0;
        int code = escapedCharacter(rest, 0, length);
        if (code < 0 || isLowSurrogate(code))
            return false;
        if (isHighSurrogate(code)) {
            // The pair's halves come as two escapes in a row; a lone half is refused.
            if (!pairedAt(rest, length))
                return false;
            *m_out++ = char16_t(code);
            qsizetype lowLength = 0;
            code = escapedCharacter(rest, length, lowLength);
            length += lowLength;
        }
        m_in += length;
        if (code == '\r' || code == '\n') {
            lineBreak(code);
            return true;
        }
        *m_out++ = char16_t(code);
        m_afterCr = false;
        return true;
    }

    bool continuation(qsizetype k) const { return (m_in[k] & 0xc0) == 0x80; }

    // One character of strict UTF-8: no overlong form, no encoded surrogate,
    // nothing past U+10FFFF.
    bool readUtf8()
    {
        const uchar lead = m_in[0];
        const qsizetype left = m_end - m_in;
        m_afterCr = false;
        if (lead >= 0xc2 && lead <= 0xdf && left >= 2 && continuation(1)) {
            *m_out++ = char16_t((lead & 0x1f) << 6 | (m_in[1] & 0x3f));
            m_in += 2;
            return true;
        }
        if (lead >= 0xe0 && lead <= 0xef && left >= 3 && continuation(1) && continuation(2)) {
            const char32_t code = (lead & 0x0f) << 12 | (m_in[1] & 0x3f) << 6 | (m_in[2] & 0x3f);
            if (code < 0x800 || (code >= 0xd800 && code <= 0xdfff))
                return false;
            *m_out++ = char16_t(code);
            m_in += 3;
            return true;
        }
        if (lead >= 0xf0 && lead <= 0xf4 && left >= 4 && continuation(1) && continuation(2) && continuation(3)) {
            const char32_t code = (lead & 0x07) << 18 | (m_in[1] & 0x3f) << 12 | (m_in[2] & 0x3f) << 6
                | (m_in[3] & 0x3f);
            if (code < 0x10000 || code > 0x10ffff)
                return false;
            *m_out++ = QChar::highSurrogate(code);
            *m_out++ = QChar::lowSurrogate(code);
            m_in += 4;
            return true;
        }
        return false;
    }

    const uchar *m_in;
    const uchar *const m_end;
    const uchar *const m_origin;
    const LongJsonStrings::Progress &m_passed;
    char16_t *m_out = nullptr;
    bool m_afterCr = false;
};

// Whether the string opening at json[open] runs past `threshold` bytes
// before it closes; looks no further than that.
bool longerThan(QByteArrayView json, qsizetype open, qsizetype threshold)
{
    const qsizetype limit = std::min(json.size(), open + 2 + threshold);
    for (qsizetype i = open + 1; i < limit; ++i) {
        if (json[i] == '\\')
            ++i;
        else if (json[i] == '"')
            return false;
    }
    return limit < json.size(); // else the text ends first: the reader says so
}

// Whether the string opening at json[open] starts with U+FEFF, as bytes or
// as an escape: Qt's reader drops it there, so such a string is read here.
bool startsWithByteOrderMark(QByteArrayView json, qsizetype open)
{
    const QByteArrayView rest = json.sliced(open + 1);
    const QByteArrayView escape = rest.first(std::min<qsizetype>(6, rest.size()));
    return rest.startsWith("\xEF\xBB\xBF") || escape.compare("\\ufeff", Qt::CaseInsensitive) == 0;
}

} // namespace

QString jsonStringProblem(QByteArrayView json, const LongJsonStrings &taken)
{
    for (qsizetype i = 0; i < json.size(); ++i) {
        if (json[i] != '"')
            continue;
        const qsizetype close = closingQuote(json, i);
        if (close < 0)
            return {}; // not closed: the JSON reader says so
        if (const auto problem = stringProblem(json, i, close))
            return problem->message.arg(taken.originalPosition(problem->position));
        i = close;
    }
    return {};
}

QString jsonStringProblem(QByteArrayView json)
{
    return jsonStringProblem(json, LongJsonStrings());
}

QByteArray LongJsonStrings::takeFrom(QByteArrayView json, qsizetype threshold, const Progress &passed)
{
    const QByteArray mark = QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    m_mark = QChar(u'\0') + QString::fromLatin1(mark) + u':';
    const char *const data = json.data();
    const qsizetype size = json.size();
    QByteArray left;
    qsizetype copiedUpTo = 0; // data[copiedUpTo .. i) is still to go into `left`
    char lastSignificant = 0;
    qsizetype i = 0;
    while (i < size) {
        if (data[i] != '"') {
            if (!isJsonSpace(data[i]))
                lastSignificant = data[i];
            ++i;
            continue;
        }
        const char *taken = nullptr;
        QString text;
        if (lastSignificant == ':' && (longerThan(json, i, threshold) || startsWithByteOrderMark(json, i)))
            taken = LongStringReader(data + i + 1, data + size, data, passed).read(text);
        const qsizetype close = taken ? taken - data : closingQuote(json, i);
        if (close < 0)
            break; // not closed: the reader says so
        lastSignificant = '"';
        if (taken) {
            const QByteArray standIn = "\"\\u0000" + mark + ':' + QByteArray::number(m_texts.size()) + '"';
            left.append(data + copiedUpTo, i - copiedUpTo);
            left.append(standIn);
            const qsizetype before = m_shifts.isEmpty() ? 0 : m_shifts.last().shift;
            m_shifts.append({left.size(), before + (close + 1 - i) - standIn.size()});
            m_texts.append(std::move(text));
            copiedUpTo = close + 1;
        }
        i = close + 1;
    }
    left.append(data + copiedUpTo, size - copiedUpTo);
    return left;
}

QString LongJsonStrings::text(const QJsonValue &value) const
{
    QString text = value.toString();
    if (m_texts.isEmpty() || !text.startsWith(m_mark))
        return text;
    bool ok = false;
    const qsizetype index = QStringView(text).sliced(m_mark.size()).toLongLong(&ok);
    return ok && index >= 0 && index < m_texts.size() ? m_texts.at(index) : text;
}

qsizetype LongJsonStrings::originalPosition(qsizetype position) const
{
    qsizetype shift = 0;
    for (const Shift &s : m_shifts) {
        if (s.end > position)
            break;
        shift = s.shift;
    }
    return position + shift;
}

qsizetype closingQuote(QByteArrayView json, qsizetype open)
{
    for (qsizetype i = open + 1; i < json.size(); ++i) {
        if (json[i] == '\\')
            ++i;
        else if (json[i] == '"')
            return i;
    }
    return -1;
}
