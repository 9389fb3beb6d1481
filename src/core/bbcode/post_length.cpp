/*
 * Measures a post as the forum receives it: each line break counts as two characters and two
 * bytes, and a character missing from the code page counts as its numeric reference in bytes.
 * PostMeasure takes the text in pieces and keeps a trailing CR or high surrogate open until the
 * next piece decides it. result() settles that pending state on a copy. The remaining functions
 * read the limit from config.ini and word the counts in Portuguese.
 */
#include "core/bbcode/post_length.h"

#include "core/files/ini_file.h"
#include "core/files/settings.h"
#include "core/text/text_codec.h"

using namespace Qt::StringLiterals;

namespace {

// Thousands with a dot, as Brazilian Portuguese writes them.
QString grouped(qsizetype n)
{
    // Inserts dots from the right every three digits: 1234567 becomes "1234.567", then
    // "1.234.567".
    QString digits = QString::number(n);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u'.');
    return digits;
}

QString counted(qsizetype n, const QString &one, const QString &many)
{
    return grouped(n) + u' ' + (n == 1 ? one : many);
}

qsizetype referenceLength(char32_t c)
{
    // For example, code point 12354 writes as "&#12354;": 3 + 5 = 8 bytes.
    return 3 + QString::number(uint(c)).size(); // "&#" + digits + ";"
}

} // namespace

void PostMeasure::addCharacter(char32_t c)
{
    ++m_length.characters;
    // ASCII, or any character byteFor gives a non-negative byte for, takes one byte; any other
    // takes its reference's length.
    m_length.bytes += c < 0x80 || textcodec::byteFor(c) >= 0 ? 1 : referenceLength(c);
}

void PostMeasure::add(QStringView text)
{
    const qsizetype size = text.size();
    if (size == 0)
        return;
    qsizetype i = 0;
    // What the piece before left open: the LF of its CR LF, the low half of
    // its surrogate pair.
    if (m_afterCarriageReturn && text[0] == u'\n')
        i = 1;
    // Cleared here, so only a CR that ends this piece can set it again.
    m_afterCarriageReturn = false;
    // A high surrogate left over from the last piece pairs with a leading low one, or else counts
    // alone.
    if (m_highSurrogate != 0) {
        if (text[0].isLowSurrogate()) {
            addCharacter(QChar::surrogateToUcs4(m_highSurrogate, text[0].unicode()));
            i = 1;
        } else {
            addCharacter(m_highSurrogate);
        }
        m_highSurrogate = 0;
    }
    for (; i < size; ++i) {
        const QChar ch = text[i];
        char32_t c = ch.unicode();
        // CR LF, a lone CR and a lone LF each count as one CR LF. A CR that ends the piece marks
        // the next piece's leading LF as already counted.
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n')
                ++i;
            else if (c == u'\r' && i + 1 == size)
                m_afterCarriageReturn = true;
            m_length.characters += 2;
            m_length.bytes += 2;
            continue;
        }
        if (c < 0x80) {
            ++m_length.characters;
            ++m_length.bytes;
            continue;
        }
        if (ch.isHighSurrogate()) {
            if (i + 1 == size) {
                // Held back, because its low half may start the next piece.
                m_highSurrogate = ch.unicode();
                break;
            }
            // A high surrogate with no low one after it counts as its own code unit.
            if (text[i + 1].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(ch, text[i + 1]);
                ++i;
            }
        }
        addCharacter(c);
    }
}

PostLength PostMeasure::result() const
{
    // Works on a copy, so result() stays const and more pieces can still be added afterwards.
    PostMeasure closed = *this;
    if (closed.m_highSurrogate != 0)
        closed.addCharacter(closed.m_highSurrogate);
    return closed.m_length;
}

PostLength measurePost(QStringView text)
{
    PostMeasure measure;
    measure.add(text);
    return measure.result();
}

PostLength measurePostInPieces(const QStringList &pieces)
{
    PostMeasure measure;
    for (const QString &piece : pieces)
        measure.add(piece);
    return measure.result();
}

qsizetype postLengthLimit()
{
    const QString text = IniFile::load(configFilePath()).value(u"config"_s, u"limite"_s);
    bool ok = false;
    const qlonglong limit = text.toLongLong(&ok);
    // A missing key, text that is not a number, and zero or less all give 60000.
    return ok && limit > 0 ? qsizetype(limit) : defaultPostLengthLimit;
}

QString describePostLength(const PostLength &length, qsizetype limit)
{
    const QString counts = counted(length.characters, u"caractere"_s, u"caracteres"_s) + u", "_s
        + counted(length.bytes, u"byte"_s, u"bytes"_s);
    // For example, 60005 characters against 60000 gives "... 5 caracteres acima do limite de
    // 60.000".
    if (length.characters > limit)
        return counts + u": "_s + counted(length.characters - limit, u"caractere"_s, u"caracteres"_s)
            + u" acima do limite de "_s + grouped(limit);
    return counts + u" (limite: "_s + grouped(limit) + u')';
}

QString describePostLengthBriefly(const PostLength &length, qsizetype limit)
{
    if (length.characters <= limit)
        return describePostLength(length, limit);
    return grouped(length.characters) + u" de "_s + counted(limit, u"caractere"_s, u"caracteres"_s) + u" ("_s
        + grouped(length.characters - limit) + u" acima), "_s + counted(length.bytes, u"byte"_s, u"bytes"_s);
}
