/*
 * Converts memo text between line-ending styles and splits it into lines; a lone CR, a lone LF and
 * a CR LF pair each count as one line break.
 */
#include "core/memo_text.h"

namespace memo {

QStringList lines(const QString &text)
{
    QStringList result;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        // The pair CR LF is one break: the LF is skipped so it does not produce an extra empty
        // line.
        result.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    // A trailing break adds no empty last line: "a\n\nb" gives [a, "", b], "a\n" gives [a] and
    // empty text gives an empty list.
    if (start < size)
        result.append(text.mid(start));
    return result;
}

namespace {

// True when every CR is followed by LF and every LF follows a CR, and also for text without
// breaks.
bool hasOnlyCrLf(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n'))
            return false;
        if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r'))
            return false;
    }
    return true;
}

} // namespace

QString withCrLf(const QString &text)
{
    if (hasOnlyCrLf(text))
        return text; // shared, not copied: a big memo is held once
    QString result;
    // One sixteenth of extra room covers the added CRs without regrowing in most texts. "a\nb\r"
    // becomes "a\r\nb\r\n".
    result.reserve(text.size() + text.size() / 16);
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            if (i + 1 < size && text.at(i + 1) == u'\n')
                ++i;
            result.append(u"\r\n");
        } else if (c == u'\n') {
            result.append(u"\r\n");
        } else {
            result.append(c);
        }
    }
    return result;
}

QString withLf(const QString &text)
{
    // Always builds a copy; "a\r\nb\rc" becomes "a\nb\nc".
    QString result;
    result.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r') {
            result.append(c);
            continue;
        }
        if (i + 1 < size && text.at(i + 1) == u'\n')
            ++i;
        result.append(u'\n');
    }
    return result;
}

} // namespace memo
