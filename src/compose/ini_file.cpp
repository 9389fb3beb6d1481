/*
 * Reads values from config.ini on demand. The raw bytes are kept, and each value() call decodes
 * them, splits them into lines and scans from the top. The first matching key wins, and a later
 * section of the same name is searched as well.
 */
#include "ini_file.h"

#include <QFile>

#include "memo_text.h"
#include "text_codec.h"

namespace {

QString unquoted(QString value)
{
    value = value.trimmed();
    // Only a matching pair of outer quotes is removed: a lone quote of size 1, or "a', stays as it
    // is; the length cap applies after unquoting.
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == u'"' || first == u'\'') && value.back() == first)
            value = value.mid(1, value.size() - 2);
    }
    return value.left(IniFile::maxValueLength);
}

} // namespace

IniFile IniFile::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return fromBytes(file.readAll());
}

IniFile IniFile::fromBytes(const QByteArray &bytes)
{
    IniFile ini;
    ini.m_bytes = bytes;
    return ini;
}

QString IniFile::value(const QString &section, const QString &key) const
{
    bool inSection = false;
    for (const QString &raw : memo::lines(textcodec::decode(m_bytes))) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            // A header without ']' takes the rest of the line as its name.
            const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype eq = line.indexOf(u'=');
        // Lines with no '=', or with '=' first and so no key, are skipped.
        if (eq <= 0)
            continue;
        if (line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return unquoted(line.mid(eq + 1));
    }
    return {};
}
