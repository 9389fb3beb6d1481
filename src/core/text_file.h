#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

// Writes a whole file atomically: either the new bytes are there in full or the
// previous file is untouched. Returns an empty string on success, otherwise a
// message naming the file's full path and the system's reason, ending with a
// full stop. A read-only file is refused rather than replaced.
//
// A symbolic link at `path` is followed only when the current user owns it
// (see writeTarget). The bytes go to a temporary file beside the target, which
// is synced and renamed over it; the folder is synced after the rename, so the
// new name survives a power loss. Temporary files of the target's own name
// pattern that an earlier write left behind (killed at the wrong moment),
// owned by the user and older than a minute, are removed first.
// A private file (a member's draft) is written with mode 0600 whatever the
// umask and whatever mode the previous file had.
enum class FileAccess { AsUmask, Private };
QString writeFileAtomically(const QString &path, const QByteArray &bytes, FileAccess access = FileAccess::AsUmask);

// Writes a file's bytes, in as many pieces as it likes, to the descriptor it
// is given; returns 0, or the errno value of the write that failed. A file
// too big to hold whole in memory is written this way, as it is made.
using ByteWriter = std::function<int(int fd)>;
// As above, the bytes coming from `write`, which is called once. The
// temporary file always has a name while it is written.
QString writeFileAtomically(const QString &path, const ByteWriter &write, FileAccess access = FileAccess::AsUmask);

// Writes all of `bytes` to `fd`; 0, or the errno value of the write that failed.
int writeAll(int fd, QByteArrayView bytes);
// Asks the system to start putting on the disk the `length` bytes written at
// `offset` of a file being made, without waiting: the sync before the file
// replaces the old one then has little left to wait for. Anything that is no
// file on a disk (a pipe, a terminal) is left alone.
void startWriteback(int fd, qint64 offset, qint64 length);

// Makes the folder (and its parents) and gives it mode 0700 when it is the
// user's own. Returns an empty string, or the error box's message.
QString makePrivateFolder(const QString &path);

// Whether `path` is a regular file (not a link) that the user owns: a folder
// that others can write may hold files another user placed there.
bool isOwnRegularFile(const QString &path);

// The file that a write to `path` lands in. A symbolic link is followed only
// when the current user owns it: in a folder that others can write (a shared
// folder, /tmp) another user's link may have been planted to make this program
// overwrite a file of the user's. On success returns an empty string and sets
// `target` to the absolute path to write; otherwise returns the error box's
// message, naming `path` and the reason.
QString writeTarget(const QString &path, QString &target);

// The folder that files written into `path` land in, by the same rule: the
// folder's own name follows only the user's link, and a folder on the way to
// it only a link of the user's or the system's (root's), so a link another
// user planted in a shared folder cannot send the files elsewhere. Empty on
// success with `target` set; otherwise the message, naming the link.
QString folderTarget(const QString &path, QString &target);

// Writes all of `bytes` to standard output. Returns an empty string on
// success, otherwise the reason (also when standard output was closed when
// the program started: see reserveStandardStreams).
QString writeToStandardOutput(const QByteArray &bytes);
QString writeToStandardOutput(const ByteWriter &write);

// The command line's output: a character device (/dev/null), a FIFO or pipe
// (a reader waiting, "-o >(wc -c)") or the program's own standard output
// ("/dev/stdout") is written as a stream, with no temporary file and no
// rename, so it stays what it is; a regular file or a new name is written
// atomically; any other special file is refused with the reason.
QString writeFileOrStream(const QString &path, const QByteArray &bytes);
QString writeFileOrStream(const QString &path, const ByteWriter &write);

// Called first thing in main: a standard stream that is closed gets
// /dev/null in its place, so that no file the program opens later takes its
// number (the post would go into whatever that is); writing to a standard
// output that was closed is then refused.
void reserveStandardStreams();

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

// The system's reason for `error` (an errno value) in Portuguese, the same
// whichever of them it is.
QString reasonOfError(int error);

// The error box's rule: a message always ends with a full stop.
QString withFullStop(const QString &message);
