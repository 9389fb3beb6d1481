#include "core/json_long_strings.h"

#include <QRandomGenerator>
#include <QStringDecoder>

#include <cstring>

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

// The inside of a JSON string (between its quotes) as text, decoded straight
// into its place, every line break as CR LF. False when the JSON reader would refuse it: a raw control
// character, a bad escape, bytes that are not UTF-8.
bool decodeJsonString(QByteArrayView raw, QString &out)
{
    out.resize(raw.size()); // never more characters than bytes
    QChar *end = out.data();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    qsizetype run = 0;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (uchar(raw[i]) < 0x20)
            return false;
        if (raw[i] != '\\')
            continue;
        end = utf8.appendToBuffer(end, raw.sliced(run, i - run));
        qsizetype length = 0;
        const int code = escapedCharacter(raw, i, length);
        if (code < 0 || utf8.hasError())
            return false;
        if (code == '\r' || code == '\n') {
            // Two bytes of escape, two characters out: the text never outgrows the bytes.
            *end++ = u'\r';
            *end++ = u'\n';
            if (code == '\r' && raw.sliced(i + length).startsWith("\\n"))
                length += 2;
        } else {
            *end++ = QChar(char16_t(code));
        }
        i += length - 1;
        run = i + 1;
    }
    end = utf8.appendToBuffer(end, raw.sliced(run));
    if (utf8.hasError())
        return false;
    out.truncate(end - out.constData());
    return true;
}

} // namespace

void LongJsonStrings::takeFrom(QByteArray &json, qsizetype threshold)
{
    const QByteArray mark = QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    m_mark = QChar(u'\0') + QString::fromLatin1(mark) + u':';
    char *data = json.data();
    char lastSignificant = 0;
    for (qsizetype i = 0; i < json.size(); ++i) {
        if (data[i] != '"') {
            if (!isJsonSpace(data[i]))
                lastSignificant = data[i];
            continue;
        }
        const qsizetype close = closingQuote(json, i);
        if (close < 0)
            return; // not closed: the reader says so
        QString text;
        if (lastSignificant == ':' && close - i - 1 > threshold
            && decodeJsonString(QByteArrayView(data + i + 1, close - i - 1), text)) {
            const QByteArray standIn = "\"\\u0000" + mark + ':' + QByteArray::number(m_texts.size()) + '"';
            std::memcpy(data + i, standIn.constData(), size_t(standIn.size()));
            std::memset(data + i + standIn.size(), ' ', size_t(close + 1 - i - standIn.size()));
            m_texts.append(std::move(text));
        }
        lastSignificant = '"';
        i = close;
    }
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
