#pragma once

#include <QByteArray>
#include <QString>

// An INI file with the classic Windows profile rules:
// - section and key names match without regard to case;
// - blanks around names and values are dropped;
// - one pair of enclosing quotes (double or single) is removed from a value;
// - a missing section or key reads as empty;
// - values come back to at most 2047 characters;
// - the first section of a name and the first of its duplicate keys win;
// - lines before the first section header belong to no section; a line
//   without "=" is no key (comments, junk).
// The file is Windows-1252 with CR LF line ends; a file that starts with a
// UTF-8 byte-order mark is read and extended as UTF-8, as the editor that
// wrote it expects.
//
// Setting a key changes that key's line alone and keeps every other byte: the
// other sections and keys, comments, blank lines, their order and line ends.
class IniFile
{
public:
    static constexpr int maxValueLength = 2047;
    // A config.ini is a few kilobytes; a bigger one is not read.
    static constexpr qint64 sizeLimit = 4 * 1024 * 1024;

    // A missing or unreadable file loads as empty; one that is not a regular
    // file or passes sizeLimit too, with a line saying so on standard error.
    static IniFile load(const QString &path);
    static IniFile fromBytes(const QByteArray &bytes);

    QString value(const QString &section, const QString &key) const;

    // Rewrites the key's line as "key=value" in place; a new key goes after
    // the section's last non-blank line, a new section at the end of the file.
    // Line breaks in `value` become spaces: a value is one line.
    void setValue(const QString &section, const QString &key, const QString &value);

    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Writes one key into the file at `path`, creating the file when missing, with
// an atomic replace. Returns an empty string on success, otherwise a message
// naming the file's full path. An existing file that cannot be read is left
// alone rather than replaced by one holding only the new key.
QString writeIniValue(const QString &path, const QString &section, const QString &key, const QString &value);
