/*
 * Turns outside text into a one-line excerpt: needsEscape picks control and format characters and
 * lone surrogates, escaped writes each of them as a backslash escape, and printableExcerpt walks
 * the text and keeps a valid surrogate pair whole.
 */
#include "core/text/printable_text.h"

namespace {

using namespace Qt::StringLiterals;

bool needsEscape(QChar c)
{
    const QChar::Category category = c.category();
    return category == QChar::Other_Control || category == QChar::Other_Format || c.isSurrogate();
}

QString escaped(QChar c)
{
    switch (c.unicode()) {
    case '\n': return u"\\n"_s;
    case '\r': return u"\\r"_s;
    case '\t': return u"\\t"_s;
    case '\\': return u"\\\\"_s;
    default: break;
    }
    if (c.unicode() < 0x100)
        return u"\\x"_s + QString::number(c.unicode(), 16).rightJustified(2, u'0');
    return u"\\u"_s + QString::number(c.unicode(), 16).rightJustified(4, u'0');
}

} // namespace

QString printableExcerpt(QStringView text, qsizetype limit)
{
    QString out;
    out.reserve(qMin(text.size(), limit) + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const QString piece = pair ? text.mid(i, 2).toString()
                              : needsEscape(c) || c == u'\\' ? escaped(c)
                                                             : QString(c);
        // A piece is added whole or not at all, so an escape is never cut in half; the "…" is one
        // character past the limit.
        if (out.size() + piece.size() > limit)
            return out + u'…';
        out += piece;
        if (pair)
            ++i;
    }
    return out;
}
