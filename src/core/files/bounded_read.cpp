/*
 * Reads a file or stream whole on POSIX systems, never keeping more than a limit. openInput opens
 * standard input or the named file and refuses the wrong kind of input or a regular file already
 * over the limit. readAtMost then reads in pieces of up to a megabyte. readInput instead maps a
 * regular file of a megabyte or more into an InputBytes, which holds either that mapping or the
 * bytes read, until release.
 */
#include "core/files/bounded_read.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/files/file_errors.h"
#include "core/files/posix_file.h"

using namespace Qt::StringLiterals;

namespace {

// Megabytes are whole and rounded down: a limit of 1.5 MB reads "1 MB".
QString limitReason(qint64 limit)
{
    return limit >= 1024 * 1024 ? u"passa do limite de %1 MB"_s.arg(limit / (1024 * 1024))
                                : u"passa do limite de %1 bytes"_s.arg(limit);
}

// Whether what is open may be read: a regular file always; a pipe or a
// terminal only when the member named it.
QString refusal(int fd, InputKind kind)
{
    struct stat status;
    if (::fstat(fd, &status) != 0)
        return reasonOfError(errno);
    if (S_ISREG(status.st_mode))
        return {};
    if (S_ISDIR(status.st_mode))
        return u"é uma pasta, não um arquivo"_s;
    // isatty admits a terminal, which fstat reports as a character device, while other devices
    // fall through to the refusal.
    const bool stream = S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode) || ::isatty(fd);
    if (stream && kind == InputKind::FileOrStream)
        return {};
    return u"não é um arquivo comum"_s;
}

QString readAtMost(int fd, qint64 limit, QByteArray &bytes)
{
    constexpr qint64 piece = 1024 * 1024;
    bytes.clear();
    while (true) {
        // Asking for at most one byte past the limit is enough to prove input too long without
        // reading more: with a limit of 10 and 10 bytes held, want is 1.
        const qint64 want = std::min(piece, limit + 1 - bytes.size());
        const qsizetype before = bytes.size();
        bytes.resize(before + want);
        const ssize_t got = ::read(fd, bytes.data() + before, size_t(want));
        // An interrupted read is retried after the buffer shrinks back to the bytes already held.
        if (got < 0 && errno == EINTR) {
            bytes.resize(before);
            continue;
        }
        if (got < 0) {
            const int failed = errno;
            bytes.clear();
            return reasonOfError(failed);
        }
        bytes.resize(before + got);
        // A read of 0 is end of input, and `bytes` keeps everything read.
        if (got == 0)
            return {};
        if (bytes.size() > limit) {
            bytes.clear();
            return limitReason(limit);
        }
    }
}

} // namespace

namespace {

// What readBounded and readInput read from: standard input, or the file
// named, opened and checked.
struct OpenedInput
{
    Descriptor owned;
    int fd = -1;
};

QString openInput(const QString &path, qint64 limit, InputKind kind, OpenedInput &in)
{
    // Only a stream input treats "-" as standard input; for a regular file it is a file named "-".
    if (path == u"-" && kind == InputKind::FileOrStream) {
        in.fd = STDIN_FILENO;
    } else {
        // A file the program finds by itself is opened without waiting: a FIFO
        // planted at its name would otherwise hold the open until a writer came.
        const int nonBlocking = kind == InputKind::RegularFile ? O_NONBLOCK : 0;
        in.owned.reset(::open(encodedPath(path).constData(), O_RDONLY | O_CLOEXEC | nonBlocking));
        if (!in.owned.isOpen())
            return reasonOfError(errno);
        in.fd = in.owned.get();
    }
    if (QString refused = refusal(in.fd, kind); !refused.isEmpty())
        return refused;
    struct stat status;
    // A regular file over the limit is refused by its size alone. A stream, or a file whose fstat
    // fails, is still held to the limit by readAtMost.
    if (::fstat(in.fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > limit)
        return limitReason(limit);
    return {};
}

// Below this a file is simply read: mapping it would save nothing.
constexpr qint64 mapFrom = 1024 * 1024;

} // namespace

QString readBounded(const QString &path, qint64 limit, InputKind kind, QByteArray &bytes)
{
    bytes.clear();
    OpenedInput in;
    if (QString reason = openInput(path, limit, kind, in); !reason.isEmpty())
        return reason;
    return readAtMost(in.fd, limit, bytes);
}

InputBytes::~InputBytes()
{
    release();
}

QByteArrayView InputBytes::view() const
{
    if (m_mapped)
        return QByteArrayView(static_cast<const char *>(m_mapped), m_mappedSize);
    return m_read;
}

void InputBytes::release()
{
    if (m_mapped)
        ::munmap(m_mapped, size_t(m_mappedSize));
    m_mapped = nullptr;
    m_mappedSize = 0;
    m_letGoUpTo = 0;
    m_read = QByteArray();
}

void InputBytes::letGoBefore(qsizetype offset)
{
    constexpr qsizetype page = 4096;
    // The offset is rounded down to a page: an offset of 10000 gives 8192. Each page is advised
    // once, from m_letGoUpTo onwards, and bytes that were read rather than mapped are untouched.
    const qsizetype whole = std::min(offset, m_mappedSize) / page * page;
    if (!m_mapped || whole <= m_letGoUpTo)
        return;
    // A private mapping of a file that is only read: nothing of ours is lost.
    ::madvise(static_cast<char *>(m_mapped) + m_letGoUpTo, size_t(whole - m_letGoUpTo), MADV_DONTNEED);
    m_letGoUpTo = whole;
}

QString readInput(const QString &path, qint64 limit, InputKind kind, InputBytes &input)
{
    // Releasing first unmaps any earlier input, so view() shows only this one.
    input.release();
    OpenedInput in;
    if (QString reason = openInput(path, limit, kind, in); !reason.isEmpty())
        return reason;
    struct stat status;
    // openInput has already held st_size to the limit, and an empty file is below mapFrom, so no
    // zero-length mapping is attempted. The mapping outlives the descriptor, which closes when
    // `in` goes out of scope.
    if (::fstat(in.fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size >= mapFrom) {
        void *const mapped = ::mmap(nullptr, size_t(status.st_size), PROT_READ, MAP_PRIVATE, in.fd, 0);
        if (mapped != MAP_FAILED) {
            ::madvise(mapped, size_t(status.st_size), MADV_SEQUENTIAL);
            input.m_mapped = mapped;
            input.m_mappedSize = qsizetype(status.st_size);
            return {};
        }
    }
    // A failed mmap falls back to reading the file.
    return readAtMost(in.fd, limit, input.m_read);
}

bool readWholeFileInto(const QString &path, InputBytes &input, QString *error, qint64 limit)
{
    if (const QString reason = readInput(path, limit, InputKind::RegularFile, input); !reason.isEmpty()) {
        if (error)
            *error = fileFailure(u"ler"_s, path, reason);
        return false;
    }
    return true;
}

QByteArray readWholeFile(const QString &path, QString *error, qint64 limit)
{
    QByteArray bytes;
    if (const QString reason = readBounded(path, limit, InputKind::RegularFile, bytes); !reason.isEmpty()) {
        if (error)
            *error = fileFailure(u"ler"_s, path, reason);
        return {};
    }
    return bytes;
}
