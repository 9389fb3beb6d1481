#include "core/text/memo_text.h"

#include "core/text/plain_runs.h"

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
        result.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        result.append(text.mid(start));
    return result;
}

namespace {

// Every CR has its LF after it and every LF its CR before it. One pass in
// which nearly every character is one comparison: a memo of megabytes is
// nearly always in CR LF already.
bool hasOnlyCrLf(QStringView text)
{
    const char16_t *at = text.utf16();
    const char16_t *const end = at + text.size();
    while (at < end) {
        if (end - at >= 8) {
            if (const int run = plainruns::aboveCr(at)) {
                at += run;
                continue;
            }
        }
        const char16_t c = *at++;
        if (c > u'\r')
            continue;
        if (c == u'\n')
            return false;
        if (c == u'\r') {
            if (at == end || *at != u'\n')
                return false;
            ++at;
        }
    }
    return true;
}

} // namespace

QString withCrLf(const QString &text)
{
    if (hasOnlyCrLf(text))
        return text; // shared, not copied: a big memo is held once
    // At most one character more for each LF or CR: sized once, cut once.
    QString result(text.size() + text.count(u'\n') + text.count(u'\r'), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(result.data());
    const char16_t *at = QStringView(text).utf16();
    const char16_t *const end = at + text.size();
    while (at < end) {
        const char16_t c = *at++;
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && at < end && *at == u'\n')
                ++at;
            *out++ = u'\r';
            *out++ = u'\n';
        } else {
            *out++ = c;
        }
    }
    result.truncate(out - reinterpret_cast<const char16_t *>(result.constData()));
    return result;
}

QString withLf(const QString &text)
{
    if (!text.contains(u'\r'))
        return text; // shared, not copied
    QString result(text.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(result.data());
    const char16_t *at = QStringView(text).utf16();
    const char16_t *const end = at + text.size();
    while (at < end) {
        const char16_t c = *at++;
        if (c != u'\r') {
            *out++ = c;
            continue;
        }
        if (at < end && *at == u'\n')
            ++at;
        *out++ = u'\n';
    }
    result.truncate(out - reinterpret_cast<const char16_t *>(result.constData()));
    return result;
}

} // namespace memo
