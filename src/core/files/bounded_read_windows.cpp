// The bounded and mapped reads on Windows (bounded_read.cpp is the POSIX
// side): a file on a disk is read, or mapped past a megabyte; a pipe or the
// console only when the member named it; a device such as NUL is refused,
// as /dev/zero is on Linux. There are no FIFOs to wait on.
#include "core/files/bounded_read.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>

#include "core/files/file_errors.h"
#include "core/files/windows_file.h"
#include "core/files/windows_user.h"

using namespace Qt::StringLiterals;

namespace {

QString limitReason(qint64 limit)
{
    return limit >= 1024 * 1024 ? u"passa do limite de %1 MB"_s.arg(limit / (1024 * 1024))
                                : u"passa do limite de %1 bytes"_s.arg(limit);
}

QString readAtMost(int fd, qint64 limit, QByteArray &bytes)
{
    constexpr qint64 piece = 1024 * 1024;
    bytes.clear();
    while (true) {
        const qint64 want = std::min(piece, limit + 1 - bytes.size());
        const qsizetype before = bytes.size();
        bytes.resize(before + want);
        const int got = ::_read(fd, bytes.data() + before, unsigned(want));
        if (got < 0) {
            const int failed = errno;
            bytes.clear();
            return reasonOfError(failed);
        }
        bytes.resize(before + got);
        if (got == 0)
            return {};
        if (bytes.size() > limit) {
            bytes.clear();
            return limitReason(limit);
        }
    }
}

// Whether what is open may be read: a file on a disk always; a pipe or the
// console only when the member named it. A device such as NUL is refused, as
// /dev/zero is on Linux.
QString refusal(HANDLE handle, InputKind kind, bool folder)
{
    if (folder)
        return u"é uma pasta, não um arquivo"_s;
    const HandleKind what = kindOf(handle);
    if (what == HandleKind::DiskFile)
        return {};
    if ((what == HandleKind::Pipe || what == HandleKind::Console) && kind == InputKind::FileOrStream)
        return {};
    return u"não é um arquivo comum"_s;
}

// What readBounded and readInput read from: standard input, or the file
// named, opened and checked; `size` is a disk file's size, else -1.
struct OpenedInput
{
    Descriptor owned;
    int fd = -1;
    qint64 size = -1;
};

QString openInput(const QString &path, qint64 limit, InputKind kind, OpenedInput &in)
{
    if (path == u"-" && kind == InputKind::FileOrStream) {
        in.fd = 0;
        return refusal(handleOf(0), kind, false);
    }
    const HANDLE file = ::CreateFileW(widePath(nativePath(path)), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return reasonOfError(lastErrno());
    BY_HANDLE_FILE_INFORMATION information{};
    const bool folder = ::GetFileInformationByHandle(file, &information)
        && (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    if (QString refused = refusal(file, kind, folder); !refused.isEmpty()) {
        ::CloseHandle(file);
        return refused;
    }
    LARGE_INTEGER size{};
    if (kindOf(file) == HandleKind::DiskFile && ::GetFileSizeEx(file, &size))
        in.size = size.QuadPart;
    in.owned.reset(descriptorOver(file, _O_RDONLY));
    if (!in.owned.isOpen())
        return reasonOfError(EBADF);
    in.fd = in.owned.get();
    if (in.size > limit)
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
        ::UnmapViewOfFile(m_mapped);
    m_mapped = nullptr;
    m_mappedSize = 0;
    m_letGoUpTo = 0;
    m_read = QByteArray();
}

// Pages of a view that is only read come back from the file: taking them out
// of the working set loses nothing.
void InputBytes::letGoBefore(qsizetype offset)
{
    constexpr qsizetype page = 4096;
    const qsizetype whole = std::min(offset, m_mappedSize) / page * page;
    if (!m_mapped || whole <= m_letGoUpTo)
        return;
    // Unlocking pages that are not locked takes them out of the working set.
    ::VirtualUnlock(static_cast<char *>(m_mapped) + m_letGoUpTo, SIZE_T(whole - m_letGoUpTo));
    m_letGoUpTo = whole;
}

QString readInput(const QString &path, qint64 limit, InputKind kind, InputBytes &input)
{
    input.release();
    OpenedInput in;
    if (QString reason = openInput(path, limit, kind, in); !reason.isEmpty())
        return reason;
    if (in.size >= mapFrom) {
        // The view keeps the mapping alive once its handle is closed.
        const HANDLE mapping = ::CreateFileMappingW(handleOf(in.fd), nullptr, PAGE_READONLY, 0, 0, nullptr);
        void *const view = mapping ? ::MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0) : nullptr;
        if (mapping)
            ::CloseHandle(mapping);
        if (view) {
            input.m_mapped = view;
            input.m_mappedSize = qsizetype(in.size);
            return {};
        }
    }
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
