#pragma once

#include <QByteArray>
#include <QString>

// config.ini with the classic Windows profile rules: section and key names
// match without regard to case, blanks around a value are dropped, one pair of
// enclosing quotes is removed, a missing key reads as empty, values come back
// to at most 2047 characters, the first of duplicate keys wins. The file is
// Windows-1252 with CR LF line ends.
class IniFile
{
public:
    static constexpr int maxValueLength = 2047;

    // A missing or unreadable file loads as empty.
    static IniFile load(const QString &path);
    static IniFile fromBytes(const QByteArray &bytes);

    QString value(const QString &section, const QString &key) const;

private:
    QByteArray m_bytes;
};
