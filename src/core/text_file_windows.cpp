// The atomic writer and the bounded reads on Windows (text_file.cpp is the
// POSIX side; CMake builds one of the two). The same promises with Windows'
// own means: the bytes go to a temporary file in the target's folder, are
// flushed, and the file then takes the target's place with ReplaceFileW (the
// old file's attributes and permissions carry over) or, for a new name,
// MoveFileExW with MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH. The
// descriptors the writers are given are the C run-time's, in binary mode, over
// the Windows handles; errors are told as errno values, so the reasons read as
// on Linux. Wide-character APIs only: a name with accents is never narrowed.
#include "core/text_file.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <io.h>

#include "core/windows_user.h"

namespace {

using namespace Qt::StringLiterals;

// A temporary file of an interrupted write is left alone this long, in case
// another instance of the program is still writing it.
constexpr qint64 strayTemporaryAgeSeconds = 60;
constexpr int maxLinkHops = 40;
constexpr int temporaryNameLength = 6;

QString failure(const QString &verb, const QString &path, const QString &reason)
{
    const QString full = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    return withFullStop(u"Não foi possível " + verb + u" o arquivo \"" + full + u"\": " + reason);
}

// The errno value that tells a Windows error as the reasons name it.
int errnoOf(DWORD error)
{
    switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD: return EACCES;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH: return ENOENT;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE: return EBUSY;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
    case ERROR_DIRECTORY: return ENOTDIR;
    case ERROR_CANT_RESOLVE_FILENAME: return ELOOP;
    case ERROR_NOT_READY: return ENXIO;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA: return EPIPE;
    case ERROR_INVALID_HANDLE: return EBADF;
    case ERROR_FILE_TOO_LARGE: return EFBIG;
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_PARAMETER: return EINVAL;
    default: return EIO;
    }
}

int lastErrno()
{
    return errnoOf(::GetLastError());
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

DWORD attributesOf(const QString &path)
{
    return ::GetFileAttributesW(widePath(native(path)));
}

bool isReparsePoint(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool isFolder(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A C run-time descriptor in binary mode over `handle`, which it then owns;
// -1 (the handle closed) when none can be had.
int descriptorOver(HANDLE handle, int flags)
{
    const int fd = ::_open_osfhandle(intptr_t(handle), flags | _O_BINARY);
    if (fd < 0)
        ::CloseHandle(handle);
    return fd;
}

HANDLE handleOf(int fd)
{
    return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

// Closes the descriptor (and so its handle) when it goes out of scope.
class Descriptor
{
public:
    explicit Descriptor(int fd = -1)
        : m_fd(fd)
    {
    }
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::_close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

QString randomTemporaryName(const QString &target)
{
    static constexpr char16_t letters[] = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString name = target + u'.';
    for (int i = 0; i < temporaryNameLength; ++i)
        name += QChar(letters[QRandomGenerator::global()->bounded(int(std::size(letters)) - 1)]);
    return name;
}

bool isTemporaryNameOf(const QString &fileName, const QString &targetName)
{
    if (fileName.size() != targetName.size() + 1 + temporaryNameLength
        || !fileName.startsWith(targetName, Qt::CaseInsensitive) || fileName.at(targetName.size()) != u'.')
        return false;
    for (qsizetype i = targetName.size() + 1; i < fileName.size(); ++i) {
        const QChar c = fileName.at(i);
        if (c.unicode() > 127 || !c.isLetterOrNumber())
            return false;
    }
    return true;
}

// Temporary files of `target`'s name pattern, left by a write that was killed
// before its rename: only the user's own plain files, and only old ones.
void removeStrayTemporaries(const QString &target)
{
    const QFileInfo info(target);
    const QString targetName = info.fileName();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QDirIterator it(info.absolutePath(), QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QString candidate = it.next();
        if (!isTemporaryNameOf(it.fileName(), targetName))
            continue;
        const DWORD attributes = attributesOf(candidate);
        if (isFolder(attributes) || isReparsePoint(attributes) || !ownedByCurrentUser(candidate)
            || it.fileInfo().lastModified().toUTC().secsTo(now) < strayTemporaryAgeSeconds)
            continue;
        ::DeleteFileW(widePath(native(candidate)));
    }
}

// A new temporary file beside the target, made only if nothing is there.
// Sets `name`; returns the descriptor, or -1 with the reason in `error`.
int createTemporary(const QString &target, QString &name, int &error)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = randomTemporaryName(target);
        const HANDLE file = ::CreateFileW(widePath(native(name)), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE)
            return descriptorOver(file, _O_WRONLY);
        if (::GetLastError() != ERROR_FILE_EXISTS && ::GetLastError() != ERROR_ALREADY_EXISTS) {
            error = lastErrno();
            return -1;
        }
    }
    error = EEXIST;
    return -1;
}

// The temporary file takes the target's place: ReplaceFileW keeps what the
// old file had (attributes, permissions); a new name is moved into place,
// through to the disk before the call returns.
int putInPlace(const QString &temporary, const QString &target, bool exists)
{
    const QString from = native(temporary);
    const QString to = native(target);
    if (exists && ::ReplaceFileW(widePath(to), widePath(from), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                                 nullptr))
        return 0;
    if (::MoveFileExW(widePath(from), widePath(to), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    return lastErrno();
}

QString writeThroughTemporary(const QString &target, const ByteWriter &write, bool exists)
{
    QString name;
    int failed = 0;
    Descriptor fd(createTemporary(target, name, failed));
    if (!fd.isOpen())
        return failure(u"criar"_s, target, reasonOfError(failed));
    failed = write(fd.get());
    if (!failed && !::FlushFileBuffers(handleOf(fd.get())))
        failed = lastErrno();
    fd.reset(); // a file open here cannot take the target's place
    if (!failed)
        failed = putInPlace(name, target, exists);
    if (failed) {
        ::DeleteFileW(widePath(native(name)));
        return failure(u"gravar"_s, target, reasonOfError(failed));
    }
    return {};
}

QString replaceAtomically(const QString &path, const ByteWriter &write)
{
    QString target;
    if (QString refused = writeTarget(path, target); !refused.isEmpty())
        return refused;
    const DWORD attributes = attributesOf(target);
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (isFolder(attributes))
        return failure(u"gravar"_s, path, u"é uma pasta, não um arquivo"_s);
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY))
        return failure(u"gravar"_s, target, reasonOfError(EACCES));
    removeStrayTemporaries(target);
    return writeThroughTemporary(target, write, exists);
}

} // namespace

// Goes on after a short write: the call that fails after one tells the real
// reason (a disk that fills part-way through).
int writeAll(int fd, QByteArrayView bytes)
{
    const char *data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const unsigned piece = unsigned(std::min<qsizetype>(left, 1 << 30));
        const int written = ::_write(fd, data, piece);
        if (written < 0)
            return errno;
        if (written == 0)
            return ENOSPC;
        data += written;
        left -= written;
    }
    return 0;
}

// Windows writes back on its own; the flush before the replacement waits for it.
void startWriteback(int, qint64, qint64)
{
}

QString reasonOfError(int error)
{
    switch (error) {
    case EACCES:
    case EPERM: return u"permissão negada"_s;
    case ENOENT: return u"arquivo ou pasta não encontrado"_s;
    case ENOSPC: return u"não há espaço livre no dispositivo"_s;
    case EROFS: return u"o sistema de arquivos é somente leitura"_s;
    case EISDIR: return u"é uma pasta, não um arquivo"_s;
    case ENOTDIR: return u"uma parte do caminho não é uma pasta"_s;
    case ELOOP: return u"links simbólicos demais no caminho"_s;
    case ENAMETOOLONG: return u"nome de arquivo longo demais"_s;
    case EIO: return u"erro de entrada e saída do dispositivo"_s;
    case EBUSY: return u"o arquivo está em uso"_s;
    case EMFILE:
    case ENFILE: return u"arquivos abertos demais"_s;
    case ENXIO: return u"o dispositivo não existe ou não está pronto"_s;
    case EPIPE: return u"o leitor do outro lado fechou a saída"_s;
    case EBADF: return u"o arquivo não está aberto"_s;
    case EINVAL: return u"operação inválida para este arquivo"_s;
    case EFBIG: return u"o arquivo passa do tamanho que o sistema permite"_s;
    default: return qt_error_string(error);
    }
}

QString withFullStop(const QString &message)
{
    return message.endsWith(u'.') ? message : message + u'.';
}

// A reparse point (a symbolic link, a junction) is followed only when the
// current user made it: another user's may have been planted in a shared
// folder to make this program overwrite a file of the user's.
QString writeTarget(const QString &path, QString &target)
{
    QString current = QFileInfo(path).absoluteFilePath();
    for (int hop = 0; hop < maxLinkHops; ++hop) {
        if (!isReparsePoint(attributesOf(current))) {
            target = current;
            return {};
        }
        if (!ownedByCurrentUser(current))
            return failure(u"gravar"_s, path, u"é um link simbólico de outro usuário"_s);
        const QString next = QFileInfo(current).symLinkTarget();
        if (next.isEmpty())
            return failure(u"gravar"_s, path, u"é um ponto de nova análise que não leva a um arquivo"_s);
        current = QFileInfo(next).absoluteFilePath();
    }
    return failure(u"gravar"_s, path, reasonOfError(ELOOP));
}

QString writeFileAtomically(const QString &path, const QByteArray &bytes, FileAccess)
{
    return replaceAtomically(path, [&bytes](int fd) { return writeAll(fd, bytes); });
}

// A member's folders under %LOCALAPPDATA% and %APPDATA% are theirs alone by
// the folders' own permissions, which a private file inherits.
QString writeFileAtomically(const QString &path, const ByteWriter &write, FileAccess)
{
    return replaceAtomically(path, write);
}

QString makePrivateFolder(const QString &path)
{
    if (!QDir().mkpath(path))
        return withFullStop(u"Não foi possível criar a pasta "_s + QDir::toNativeSeparators(path));
    return {};
}

bool isOwnRegularFile(const QString &path)
{
    const DWORD attributes = attributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !isFolder(attributes) && !isReparsePoint(attributes)
        && ownedByCurrentUser(path);
}

namespace {

bool standardOutputWasClosed = false;

// What an open handle is, as the reads and the command line's output tell apart.
enum class HandleKind { DiskFile, Console, Device, Pipe, Unknown };

HandleKind kindOf(HANDLE handle)
{
    switch (::GetFileType(handle)) {
    case FILE_TYPE_DISK: return HandleKind::DiskFile;
    case FILE_TYPE_PIPE: return HandleKind::Pipe;
    case FILE_TYPE_CHAR: {
        DWORD mode = 0;
        return ::GetConsoleMode(handle, &mode) ? HandleKind::Console : HandleKind::Device;
    }
    default: return HandleKind::Unknown;
    }
}

// Opens what stands at `path` without reading or writing it, to see what it is.
HANDLE openToLookAt(const QString &path)
{
    return ::CreateFileW(widePath(native(path)), FILE_READ_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// A stream is written by `write`; a regular file or a new name by `replace`.
// NUL and CON are devices, as /dev/null and a terminal are on Linux: written
// as they are, never replaced.
QString writeFileOrStreamBy(const QString &path, const ByteWriter &write, const std::function<QString()> &replace)
{
    QString target;
    if (QString refused = writeTarget(path, target); !refused.isEmpty())
        return refused;
    const HANDLE looked = openToLookAt(path);
    if (looked == INVALID_HANDLE_VALUE)
        return replace();
    const HandleKind kind = kindOf(looked);
    ::CloseHandle(looked);
    if (kind == HandleKind::DiskFile)
        return replace();
    if (kind == HandleKind::Unknown)
        return failure(u"gravar"_s, path, u"não é um arquivo comum, um dispositivo de caracteres nem um FIFO"_s);
    const HANDLE stream = ::CreateFileW(widePath(native(path)), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (stream == INVALID_HANDLE_VALUE)
        return failure(u"gravar"_s, path, reasonOfError(lastErrno()));
    Descriptor fd(descriptorOver(stream, _O_WRONLY));
    if (!fd.isOpen())
        return failure(u"gravar"_s, path, reasonOfError(EBADF));
    if (const int failed = write(fd.get()))
        return failure(u"gravar"_s, path, reasonOfError(failed));
    return {};
}

} // namespace

QString writeToStandardOutput(const QByteArray &bytes)
{
    return writeToStandardOutput([&bytes](int fd) { return writeAll(fd, bytes); });
}

QString writeToStandardOutput(const ByteWriter &write)
{
    if (standardOutputWasClosed)
        return u"a saída padrão está fechada"_s;
    const int failed = write(1);
    return failed ? reasonOfError(failed) : QString();
}

// A program without a console (rozevuz.exe started from the desktop) has no
// standard streams: NUL takes their place, and the output counts as closed.
// The streams are binary, so a post's CR LF reach the file as they are.
void reserveStandardStreams()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (::_get_osfhandle(fd) == intptr_t(INVALID_HANDLE_VALUE) || ::_get_osfhandle(fd) == -2) {
            if (fd == 1)
                standardOutputWasClosed = true;
            const int null = ::_wopen(L"NUL", fd == 0 ? _O_RDONLY : _O_WRONLY);
            if (null >= 0 && null != fd) {
                ::_dup2(null, fd);
                ::_close(null);
            }
        }
        ::_setmode(fd, _O_BINARY);
    }
}

QString writeFileOrStream(const QString &path, const QByteArray &bytes)
{
    return writeFileOrStreamBy(
        path, [&bytes](int fd) { return writeAll(fd, bytes); },
        [&] { return writeFileAtomically(path, bytes); });
}

QString writeFileOrStream(const QString &path, const ByteWriter &write)
{
    return writeFileOrStreamBy(path, write, [&] { return writeFileAtomically(path, write); });
}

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
    const HANDLE file = ::CreateFileW(widePath(native(path)), GENERIC_READ,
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
            *error = failure(u"ler"_s, path, reason);
        return false;
    }
    return true;
}

QByteArray readWholeFile(const QString &path, QString *error, qint64 limit)
{
    QByteArray bytes;
    if (const QString reason = readBounded(path, limit, InputKind::RegularFile, bytes); !reason.isEmpty()) {
        if (error)
            *error = failure(u"ler"_s, path, reason);
        return {};
    }
    return bytes;
}
