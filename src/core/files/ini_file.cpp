/*
 * Reads and edits INI text at the byte level: Document splits the raw bytes into lines before
 * decoding, each line is parsed as a blank, section, key or other entry, and locate walks them to
 * find a key or the place a new one would go. IniFile keeps only the bytes, and value and setValue
 * build a fresh Document on every call, so nothing is cached between calls. writeIniValue reads
 * the file, sets one key and writes the whole file back atomically.
 */
#include "core/files/ini_file.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

#include <cstdio>

#include "core/text/memo_text.h"
#include "core/text/printable_text.h"
#include "core/text/text_codec.h"
#include "core/files/text_file.h"

namespace {

using namespace Qt::StringLiterals;

constexpr QByteArrayView utf8Bom = "\xEF\xBB\xBF";
constexpr QByteArrayView lineBreak = "\r\n";

// Byte offsets of one line: its text runs from `begin` to `end`, its line
// break (if any) from `end` to `next`.
struct Line
{
    qsizetype begin;
    qsizetype end;
    qsizetype next;

    bool hasLineBreak() const { return next > end; }
};

// CR LF, LF and a lone CR each end a line. They are the same single bytes in
// Windows-1252 and UTF-8, so the file is split before it is decoded and every
// byte keeps its place.
QList<Line> splitLines(const QByteArray &bytes, qsizetype start)
{
    QList<Line> lines;
    qsizetype begin = start;
    const qsizetype size = bytes.size();
    // Example: "a\r\nb\nc" gives lines {0,1,3}, {3,4,5} and {5,6,6}; the last has no break, so its
    // next equals its end.
    for (qsizetype i = start; i < size; ++i) {
        const char c = bytes.at(i);
        if (c != '\r' && c != '\n')
            continue;
        const qsizetype end = i;
        if (c == '\r' && i + 1 < size && bytes.at(i + 1) == '\n')
            ++i;
        lines.append({begin, end, i + 1});
        begin = i + 1;
    }
    // Trailing text without a break becomes a last line; a file that ends in a break gets no empty
    // line after it.
    if (begin < size)
        lines.append({begin, size, size});
    return lines;
}

struct Entry
{
    enum Kind { Blank, Section, Key, Other };
    Kind kind = Blank;
    QString name;
    QString value;
};

Entry parseLine(const QString &raw)
{
    const QString line = raw.trimmed();
    if (line.isEmpty())
        return {};
    if (line.startsWith(u'[')) {
        // The last bracket closes the name, so "[a]b]" names section "a]b"; a "[" with no bracket
        // after it falls through and is read as a key or other line.
        const qsizetype close = line.lastIndexOf(u']');
        if (close > 0)
            return {Entry::Section, line.mid(1, close - 1).trimmed(), {}};
    }
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return {Entry::Other, {}, {}};
    // Only the first "=" splits, so "k=a=b" has the value "a=b".
    return {Entry::Key, line.left(eq).trimmed(), line.mid(eq + 1).trimmed()};
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString unquoted(const QString &value)
{
    QString result = value;
    if (result.size() >= 2) {
        const QChar first = result.front();
        if ((first == u'"' || first == u'\'') && result.back() == first)
            result = result.mid(1, result.size() - 2);
    }
    // Quotes are stripped before the cap, so the 2047 characters counted are those inside them.
    return result.left(IniFile::maxValueLength);
}

// Where a key is, or where it would go.
struct Location
{
    qsizetype section = -1; // line of the section's header
    qsizetype key = -1; // line of the key
    qsizetype lastFilled = -1; // the section's last non-blank line
    Entry entry; // the key's line, parsed
};

class Document
{
public:
    explicit Document(const QByteArray &bytes)
        : m_bytes(bytes)
        , m_utf8(bytes.startsWith(utf8Bom))
        , m_lines(splitLines(bytes, m_utf8 ? utf8Bom.size() : 0))
    {
    }

    const QList<Line> &lines() const { return m_lines; }

    QString text(const Line &line) const
    {
        const QByteArray bytes = m_bytes.mid(line.begin, line.end - line.begin);
        return m_utf8 ? QString::fromUtf8(bytes) : textcodec::decode(bytes);
    }

    QByteArray encoded(const QString &text) const
    {
        return m_utf8 ? text.toUtf8() : textcodec::encode(text);
    }

    // Only the first section of a name counts, and in it the first key.
    Location locate(const QString &section, const QString &key) const
    {
        Location found;
        for (qsizetype i = 0; i < m_lines.size(); ++i) {
            Entry entry = parseLine(text(m_lines.at(i)));
            if (entry.kind == Entry::Section) {
                // A later header ends the search, so keys past it are never seen and a new key
                // lands in the first section of that name.
                if (found.section >= 0)
                    break;
                if (sameName(entry.name, section))
                    found.section = found.lastFilled = i;
                continue;
            }
            if (found.section < 0 || entry.kind == Entry::Blank)
                continue;
            found.lastFilled = i;
            if (entry.kind == Entry::Key && sameName(entry.name, key)) {
                found.key = i;
                found.entry = std::move(entry);
                break;
            }
        }
        return found;
    }

private:
    // A reference to the caller's bytes, so a Document must not outlive them; setValue takes every
    // offset it needs before it changes m_bytes.
    const QByteArray &m_bytes;
    bool m_utf8;
    QList<Line> m_lines;
};

} // namespace

IniFile IniFile::load(const QString &path)
{
    QByteArray bytes;
    const QString refused = readBounded(path, sizeLimit, InputKind::RegularFile, bytes);
    if (refused.isEmpty())
        return fromBytes(bytes);
    // A missing path gives no message; a dangling symbolic link still does, since exists follows
    // the link and reports false for it.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        std::fprintf(stderr, "rozevuz: %s ignorado: %s\n", qPrintable(printableExcerpt(path, 200)),
                     qPrintable(refused));
    return {};
}

IniFile IniFile::fromBytes(const QByteArray &bytes)
{
    IniFile ini;
    ini.m_bytes = bytes;
    return ini;
}

QString IniFile::value(const QString &section, const QString &key) const
{
    const Location found = Document(m_bytes).locate(section, key);
    return found.key >= 0 ? unquoted(found.entry.value) : QString();
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    // The value's lines are joined with single spaces so the written entry stays on one line.
    const QString oneLine = memo::lines(value).join(u' ');
    const Document document(m_bytes);
    const Location found = document.locate(section, key);

    if (found.key >= 0) {
        // The file's own spelling of the key stays; the line break after it too.
        const Line line = document.lines().at(found.key);
        // Only begin to end is replaced, so the old line's break stays as it was; the new value is
        // written unquoted and unpadded.
        const QByteArray text = document.encoded(found.entry.name + u'=' + oneLine);
        m_bytes.replace(line.begin, line.end - line.begin, text);
        return;
    }

    QByteArray added;
    // When the last line has no break, a new section header needs one first or it would run on
    // from that line.
    const bool endsOpen = !document.lines().isEmpty() && !document.lines().constLast().hasLineBreak();
    qsizetype at = m_bytes.size();
    if (found.section >= 0) {
        const Line after = document.lines().at(found.lastFilled);
        // Inserting at next puts the key after the last filled line's break, ahead of any blank
        // lines that follow.
        at = after.next;
        // The last filled line lacks a break only when it ends the file, so one is added before
        // the key.
        if (!after.hasLineBreak())
            added += lineBreak;
    } else {
        if (endsOpen)
            added += lineBreak;
        added += document.encoded(u'[' + section + u']') + lineBreak;
    }
    added += document.encoded(key + u'=' + oneLine) + lineBreak;
    m_bytes.insert(at, added);
}

QString writeIniValue(const QString &path, const QString &section, const QString &key, const QString &value)
{
    IniFile ini;
    // A missing file starts from empty bytes: with no lines, setValue adds "[config]\r\n" then
    // "nick=x\r\n", and that is the whole file.
    if (QFileInfo::exists(path)) {
        QString error;
        const QByteArray bytes = readWholeFile(path, &error, IniFile::sizeLimit);
        if (!error.isEmpty())
            return error;
        ini = IniFile::fromBytes(bytes);
    }
    ini.setValue(section, key, value);
    return writeFileAtomically(path, ini.bytes());
}
