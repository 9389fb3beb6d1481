#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Reading a file whole, never more than a limit, and mapping a big one.

// The most a post or a form file may be: far above any real one.
inline constexpr qint64 postFileLimit = 64 * 1024 * 1024;

// What a read accepts. A file the program finds by itself (config.ini, a
// recovered form) must be a regular file; one the member names on the
// command line may also be a pipe or a terminal, and "-" is standard input.
// Anything else (a device like /dev/zero, a folder, a FIFO where a file was
// expected, which would hang the read) is refused before reading.
enum class InputKind { RegularFile, FileOrStream };

// Reads `path` into `bytes`, at most `limit` bytes: a longer one is refused
// without reading it all. Returns an empty string, or the reason in one line.
QString readBounded(const QString &path, qint64 limit, InputKind kind, QByteArray &bytes);

// The bytes of a file read once from start to end, as the compose command
// reads a form. A big regular file is mapped rather than copied: its pages
// come from the system's cache as the reader walks them, with no copy of
// many megabytes to fill. (As with any mapping, a file cut short by another
// program while it is read ends the reading program.) Anything else
// (standard input, a pipe, a small file) is read as readBounded reads it.
class InputBytes
{
public:
    InputBytes() = default;
    ~InputBytes();
    InputBytes(const InputBytes &) = delete;
    InputBytes &operator=(const InputBytes &) = delete;

    QByteArrayView view() const;
    // Lets go of the bytes; view() is empty afterwards.
    void release();
    // The reader is past the bytes before `offset`: a mapped file lets go of
    // their pages, which come back from the file should they be read again.
    // Bytes that were read are kept.
    void letGoBefore(qsizetype offset);

private:
    friend QString readInput(const QString &path, qint64 limit, InputKind kind, InputBytes &input);
    QByteArray m_read;
    void *m_mapped = nullptr;
    qsizetype m_mappedSize = 0;
    qsizetype m_letGoUpTo = 0;
};

// As readBounded, into `input`.
QString readInput(const QString &path, qint64 limit, InputKind kind, InputBytes &input);
// As readWholeFile, into `input`; false with the message in `error`.
bool readWholeFileInto(const QString &path, InputBytes &input, QString *error, qint64 limit = postFileLimit);

// Reads a whole regular file of at most `limit` bytes; on failure `error`
// gets a message like the one above.
QByteArray readWholeFile(const QString &path, QString *error, qint64 limit = postFileLimit);
