/*
 * Checks properties of IniFile that must hold for any input bytes. The bytes are parsed once.
 * Then, for each key and for each written/read-back pair, a copy is edited with setValue and
 * compared with the unchanged original. The first property that breaks stops the run and is
 * returned as text, so later keys go unchecked. An empty string means every check passed.
 */
#include "ini_properties.h"

#include <QStringList>

#include <algorithm>

#include "core/files/ini_file.h"

namespace {

using namespace Qt::StringLiterals;

const QString section = u"config"_s;
const QStringList keys = {u"grupo"_s, u"imggrupo"_s, u"nick"_s};

bool isLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

// The bytes the edit removed: everything between the longest common prefix
// and the longest common suffix of the two versions.
QByteArray removedBytes(const QByteArray &before, const QByteArray &after)
{
    // Both scans stop at the shorter size, and the suffix scan also stops where it would meet the
    // prefix, so the two never overlap. For example, with before "ab\r\ncd" and after "abXcd" the
    // prefix is 2, the suffix is 2 and the removed bytes are "\r\n".
    const qsizetype shortest = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < shortest && before.at(prefix) == after.at(prefix))
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shortest - prefix
           && before.at(before.size() - 1 - suffix) == after.at(after.size() - 1 - suffix))
        ++suffix;
    return before.mid(prefix, before.size() - prefix - suffix);
}

QString checkSet(const IniFile &original, const QString &key, const QString &written, const QString &readBack)
{
    IniFile changed = original;
    changed.setValue(section, key, written);
    if (changed.value(section, key) != readBack)
        return u"%1 reads back as \"%2\""_s.arg(key, changed.value(section, key));
    for (const QString &other : keys) {
        if (other != key && changed.value(section, other) != original.value(section, other))
            return u"setting %1 changed %2"_s.arg(key, other);
    }
    // Only bytes taken out are examined. Appending a new line for a missing key passes, while
    // joining or rewriting any other line removes a line break and fails.
    const QByteArray removed = removedBytes(original.bytes(), changed.bytes());
    if (std::any_of(removed.cbegin(), removed.cend(), isLineBreak))
        return u"setting %1 changed more than its own line"_s.arg(key);
    // A second identical set, applied to the already changed copy, must leave its bytes exactly as
    // they are.
    IniFile again = changed;
    again.setValue(section, key, written);
    if (again.bytes() != changed.bytes())
        return u"setting %1 twice is not the same as once"_s.arg(key);
    return {};
}

} // namespace

QString checkIniProperties(const QByteArray &bytes)
{
    const IniFile ini = IniFile::fromBytes(bytes);
    for (const QString &key : keys) {
        if (ini.value(section, key).size() > IniFile::maxValueLength)
            return key + u" reads back longer than the limit"_s;
        // The second pair shows that reading drops outer blanks and one pair of double quotes,
        // while the value is written as given.
        for (const auto &[written, readBack] : {std::pair{u"valor"_s, u"valor"_s},
                                                std::pair{u"  \"v = a\" "_s, u"v = a"_s}}) {
            const QString problem = checkSet(ini, key, written, readBack);
            if (!problem.isEmpty())
                return problem;
        }
    }
    return {};
}
