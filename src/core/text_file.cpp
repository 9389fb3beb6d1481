#include "core/text_file.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace Qt::StringLiterals;

// A temporary file of an interrupted write is left alone this long, in case
// another instance of the program is still writing it.
constexpr time_t strayTemporaryAge = 60;
constexpr int maxLinkHops = 40; // as the kernel's own limit
constexpr int temporaryNameLength = 6;

QString failure(const QString &verb, const QString &path, const QString &reason)
{
    const QString full = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    return withFullStop(u"Não foi possível " + verb + u" o arquivo \"" + full + u"\": " + reason);
}

QString systemReason(int error)
{
    return reasonOfError(error);
}

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// Closes the descriptor when it goes out of scope.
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
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

// A file that nobody may write is read-only even for root, whom the
// permission bits do not stop: its owner marked it so on purpose. The reason
// is the system's when it has one (a read-only file system, say).
QString readOnlyReason(const QString &path, const struct stat &status)
{
    if (::access(encoded(path).constData(), W_OK) != 0)
        return systemReason(errno);
    if (!(status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)))
        return systemReason(EACCES);
    return {};
}

} // namespace

// Goes on after a short write: the call that fails after one tells the real
// reason (a disk that fills part-way through).
int writeAll(int fd, QByteArrayView bytes)
{
    const char *data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return ENOSPC; // a regular file that takes nothing more is full
        data += written;
        left -= written;
    }
    return 0;
}

void startWriteback(int fd, qint64 offset, qint64 length)
{
#if defined(Q_OS_LINUX)
    ::sync_file_range(fd, offset, length, SYNC_FILE_RANGE_WRITE); // advice: a pipe just says no
#else
    Q_UNUSED(fd);
    Q_UNUSED(offset);
    Q_UNUSED(length);
#endif
}

namespace {

QByteArray randomTemporaryName(const QString &target)
{
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray name = encoded(target) + '.';
    for (int i = 0; i < temporaryNameLength; ++i)
        name += letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)];
    return name;
}

bool isTemporaryNameOf(const QString &fileName, const QString &targetName)
{
    if (fileName.size() != targetName.size() + 1 + temporaryNameLength || !fileName.startsWith(targetName)
        || fileName.at(targetName.size()) != u'.')
        return false;
    for (qsizetype i = targetName.size() + 1; i < fileName.size(); ++i) {
        const QChar c = fileName.at(i);
        if (c.unicode() > 127 || !c.isLetterOrNumber())
            return false;
    }
    return true;
}

// Temporary files of `target`'s name pattern, left by a write that was killed
// before its rename: only the user's own regular files, and only old ones.
void removeStrayTemporaries(const QString &target)
{
    const QFileInfo info(target);
    const QString targetName = info.fileName();
    const time_t now = ::time(nullptr);
    QDirIterator it(info.absolutePath(), QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QString candidate = it.next();
        if (!isTemporaryNameOf(it.fileName(), targetName))
            continue;
        struct stat status;
        if (::lstat(encoded(candidate).constData(), &status) != 0 || !S_ISREG(status.st_mode)
            || status.st_uid != ::geteuid() || now - status.st_mtime < strayTemporaryAge)
            continue;
        ::unlink(encoded(candidate).constData());
    }
}

// A named temporary file beside the target, created only if nothing is there
// (never through a link). Sets `name`; returns the descriptor or -1 with errno.
int createNamedTemporary(const QString &target, QByteArray &name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = randomTemporaryName(target);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Gives the unnamed file a temporary name beside the target, for the rename.
bool nameUnnamedFile(int fd, const QString &target, QByteArray &name)
{
    const QByteArray proc = "/proc/self/fd/" + QByteArray::number(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = randomTemporaryName(target);
        if (::linkat(AT_FDCWD, proc.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

void syncFolder(const QString &target)
{
    Descriptor folder(::open(encoded(QFileInfo(target).absolutePath()).constData(),
                             O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.isOpen())
        ::fsync(folder.get()); // some file systems cannot sync a folder; the data itself is synced
}

// Where the bytes go before the rename: an unnamed file where the file system
// has them (nothing is left behind by a kill), else a named one.
struct Temporary
{
    Descriptor fd;
    QByteArray name; // empty while the file is unnamed
};

int openTemporary(const QString &target, Temporary &temporary, bool allowUnnamed)
{
    if (allowUnnamed) {
        const QByteArray folder = encoded(QFileInfo(target).absolutePath());
        temporary.fd.reset(::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
        if (temporary.fd.isOpen())
            return 0;
        if (errno != EISDIR && errno != EOPNOTSUPP && errno != EINVAL)
            return errno;
    }
    temporary.fd.reset(createNamedTemporary(target, temporary.name));
    return temporary.fd.isOpen() ? 0 : errno;
}

enum class Outcome { Done, RetryNamed };

Outcome writeThroughTemporary(const QString &target, const ByteWriter &write, const struct stat *previous,
                              FileAccess access, bool allowUnnamed, QString &error)
{
    Temporary temporary;
    if (const int failed = openTemporary(target, temporary, allowUnnamed)) {
        error = failure(u"criar"_s, target, systemReason(failed));
        return Outcome::Done;
    }
    if (access == FileAccess::Private)
        ::fchmod(temporary.fd.get(), 0600);
    else if (previous)
        ::fchmod(temporary.fd.get(), previous->st_mode & 07777); // the file keeps its permissions
    int failed = write(temporary.fd.get());
    if (!failed && ::fsync(temporary.fd.get()) != 0)
        failed = errno;
    if (!failed && temporary.name.isEmpty() && !nameUnnamedFile(temporary.fd.get(), target, temporary.name)) {
        temporary.name.clear();
        return Outcome::RetryNamed; // no /proc, say: write again into a named file
    }
    if (!failed && ::rename(temporary.name.constData(), encoded(target).constData()) != 0)
        failed = errno;
    if (failed) {
        if (!temporary.name.isEmpty())
            ::unlink(temporary.name.constData());
        error = failure(u"gravar"_s, target, systemReason(failed));
        return Outcome::Done;
    }
    temporary.fd.reset();
    syncFolder(target);
    return Outcome::Done;
}

} // namespace

QString reasonOfError(int error)
{
    // Qt translates a few of these and leaves the rest to the C library, in
    // English: a disk that is full and one that is read-only must read alike.
    switch (error) {
    case EACCES:
    case EPERM: return u"permissão negada"_s;
    case ENOENT: return u"arquivo ou pasta não encontrado"_s;
    case ENOSPC: return u"não há espaço livre no dispositivo"_s;
    case EDQUOT: return u"a cota de disco do usuário acabou"_s;
    case EROFS: return u"o sistema de arquivos é somente leitura"_s;
    case EISDIR: return u"é uma pasta, não um arquivo"_s;
    case ENOTDIR: return u"uma parte do caminho não é uma pasta"_s;
    case ELOOP: return u"links simbólicos demais no caminho"_s;
    case ENAMETOOLONG: return u"nome de arquivo longo demais"_s;
    case EIO: return u"erro de entrada e saída do dispositivo"_s;
    case EBUSY:
    case ETXTBSY: return u"o arquivo está em uso"_s;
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

QString writeTarget(const QString &path, QString &target)
{
    QString current = QFileInfo(path).absoluteFilePath();
    for (int hop = 0; hop < maxLinkHops; ++hop) {
        struct stat status;
        if (::lstat(encoded(current).constData(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            target = current;
            return {};
        }
        if (status.st_uid != ::geteuid())
            return failure(u"gravar"_s, path, u"é um link simbólico de outro usuário"_s);
        current = QFileInfo(QFile::symLinkTarget(current)).absoluteFilePath();
    }
    return failure(u"gravar"_s, path, systemReason(ELOOP));
}

namespace {

QString refusedFolder(const QString &path, const QString &reason)
{
    return withFullStop(u"Não foi possível gravar na pasta \""_s
                        + QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()) + u"\": "_s + reason);
}

bool isLinkOfAnotherUser(const QString &path, bool rootTrusted)
{
    struct stat status;
    return ::lstat(encoded(path).constData(), &status) == 0 && S_ISLNK(status.st_mode)
        && status.st_uid != ::geteuid() && !(rootTrusted && status.st_uid == 0);
}

} // namespace

QString folderTarget(const QString &path, QString &target)
{
    QString current = QFileInfo(path).absoluteFilePath();
    for (int hop = 0; QFileInfo(current).isSymLink(); ++hop) {
        if (hop == maxLinkHops)
            return refusedFolder(path, systemReason(ELOOP));
        if (isLinkOfAnotherUser(current, false))
            return refusedFolder(path, u"é um link simbólico de outro usuário"_s);
        current = QFileInfo(QFile::symLinkTarget(current)).absoluteFilePath();
    }
    // The folders above it, each as the system reaches it.
    for (QString above = QFileInfo(current).absolutePath(); above != u"/" && !above.isEmpty();
         above = QFileInfo(above).absolutePath()) {
        if (isLinkOfAnotherUser(above, true))
            return refusedFolder(above, u"é um link simbólico de outro usuário"_s);
    }
    target = current;
    return {};
}

namespace {

// `writeTwice`: the bytes can be written a second time, so the temporary
// file may start unnamed and be written again into a named one where it
// cannot be given a name (no /proc). Bytes made as they are written cannot
// be made again: their file has a name from the start.
QString replaceAtomically(const QString &path, const ByteWriter &write, FileAccess access, bool writeTwice)
{
    QString target;
    if (QString refused = writeTarget(path, target); !refused.isEmpty())
        return refused;
    struct stat previous;
    const bool exists = ::stat(encoded(target).constData(), &previous) == 0;
    if (exists && S_ISDIR(previous.st_mode))
        return failure(u"gravar"_s, path, u"é uma pasta, não um arquivo"_s);
    if (exists && !S_ISREG(previous.st_mode))
        return failure(u"gravar"_s, path, u"não é um arquivo comum; só um arquivo comum é substituído"_s);
    if (exists) {
        if (const QString reason = readOnlyReason(target, previous); !reason.isEmpty())
            return failure(u"gravar"_s, target, reason);
    }
    removeStrayTemporaries(target);
    QString error;
    const struct stat *kept = exists ? &previous : nullptr;
    if (writeThroughTemporary(target, write, kept, access, writeTwice, error) == Outcome::RetryNamed)
        writeThroughTemporary(target, write, kept, access, false, error);
    return error;
}

} // namespace

QString writeFileAtomically(const QString &path, const QByteArray &bytes, FileAccess access)
{
    return replaceAtomically(path, [&bytes](int fd) { return writeAll(fd, bytes); }, access, true);
}

QString writeFileAtomically(const QString &path, const ByteWriter &write, FileAccess access)
{
    return replaceAtomically(path, write, access, false);
}

QString makePrivateFolder(const QString &path)
{
    if (!QDir().mkpath(path))
        return withFullStop(u"Não foi possível criar a pasta "_s + QDir::toNativeSeparators(path));
    struct stat status;
    const QByteArray name = encoded(path);
    if (::lstat(name.constData(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid()
        && (status.st_mode & 077) != 0)
        ::chmod(name.constData(), 0700);
    return {};
}

bool isOwnRegularFile(const QString &path)
{
    struct stat status;
    return ::lstat(encoded(path).constData(), &status) == 0 && S_ISREG(status.st_mode)
        && status.st_uid == ::geteuid();
}

namespace {

bool standardOutputWasClosed = false;

// Whether `target` is this process's standard output under one of its names.
bool isStandardOutput(const QString &target)
{
    struct stat named;
    struct stat output;
    if (target != u"/dev/stdout" && target != u"/proc/self/fd/1" && target != u"/dev/fd/1")
        return false;
    return ::stat(encoded(target).constData(), &named) == 0 && ::fstat(STDOUT_FILENO, &output) == 0
        && named.st_dev == output.st_dev && named.st_ino == output.st_ino;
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
    const int failed = write(STDOUT_FILENO);
    return failed ? systemReason(failed) : QString();
}

void reserveStandardStreams()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        if (fd == STDOUT_FILENO)
            standardOutputWasClosed = true;
        const int null = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (null >= 0 && null != fd) { // a lower one was closed too and took it
            ::dup2(null, fd);
            ::close(null);
        }
    }
}

namespace {

// A stream is written by `write`; a regular file or a new name by `replace`.
QString writeFileOrStreamBy(const QString &path, const ByteWriter &write, const std::function<QString()> &replace)
{
    if (isStandardOutput(QFileInfo(path).absoluteFilePath())) {
        const QString reason = writeToStandardOutput(write);
        return reason.isEmpty() ? reason : failure(u"gravar"_s, path, reason);
    }
    // The links on the way must be the user's own, as for any write.
    QString target;
    if (QString refused = writeTarget(path, target); !refused.isEmpty())
        return refused;
    // The kernel follows the name itself: "/dev/fd/63" of "-o >(...)" is a
    // link to a pipe that has no name of its own to follow.
    struct stat status;
    if (::stat(encoded(path).constData(), &status) != 0 || S_ISREG(status.st_mode) || S_ISDIR(status.st_mode))
        return replace();
    if (!S_ISCHR(status.st_mode) && !S_ISFIFO(status.st_mode))
        return failure(u"gravar"_s, path, u"não é um arquivo comum, um dispositivo de caracteres nem um FIFO"_s);
    Descriptor fd(::open(encoded(path).constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
    if (!fd.isOpen())
        return failure(u"gravar"_s, path, systemReason(errno));
    if (const int failed = write(fd.get()))
        return failure(u"gravar"_s, path, systemReason(failed));
    return {};
}

} // namespace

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

// Whether what is open may be read: a regular file always; a pipe or a
// terminal only when the member named it.
QString refusal(int fd, InputKind kind)
{
    struct stat status;
    if (::fstat(fd, &status) != 0)
        return systemReason(errno);
    if (S_ISREG(status.st_mode))
        return {};
    if (S_ISDIR(status.st_mode))
        return u"é uma pasta, não um arquivo"_s;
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
        const qint64 want = std::min(piece, limit + 1 - bytes.size());
        const qsizetype before = bytes.size();
        bytes.resize(before + want);
        const ssize_t got = ::read(fd, bytes.data() + before, size_t(want));
        if (got < 0 && errno == EINTR) {
            bytes.resize(before);
            continue;
        }
        if (got < 0) {
            const int failed = errno;
            bytes.clear();
            return systemReason(failed);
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
    if (path == u"-" && kind == InputKind::FileOrStream) {
        in.fd = STDIN_FILENO;
    } else {
        // A file the program finds by itself is opened without waiting: a FIFO
        // planted at its name would otherwise hold the open until a writer came.
        const int nonBlocking = kind == InputKind::RegularFile ? O_NONBLOCK : 0;
        in.owned.reset(::open(encoded(path).constData(), O_RDONLY | O_CLOEXEC | nonBlocking));
        if (!in.owned.isOpen())
            return systemReason(errno);
        in.fd = in.owned.get();
    }
    if (QString refused = refusal(in.fd, kind); !refused.isEmpty())
        return refused;
    struct stat status;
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
    const qsizetype whole = std::min(offset, m_mappedSize) / page * page;
    if (!m_mapped || whole <= m_letGoUpTo)
        return;
    // A private mapping of a file that is only read: nothing of ours is lost.
    ::madvise(static_cast<char *>(m_mapped) + m_letGoUpTo, size_t(whole - m_letGoUpTo), MADV_DONTNEED);
    m_letGoUpTo = whole;
}

QString readInput(const QString &path, qint64 limit, InputKind kind, InputBytes &input)
{
    input.release();
    OpenedInput in;
    if (QString reason = openInput(path, limit, kind, in); !reason.isEmpty())
        return reason;
    struct stat status;
    if (::fstat(in.fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size >= mapFrom) {
        void *const mapped = ::mmap(nullptr, size_t(status.st_size), PROT_READ, MAP_PRIVATE, in.fd, 0);
        if (mapped != MAP_FAILED) {
            ::madvise(mapped, size_t(status.st_size), MADV_SEQUENTIAL);
            input.m_mapped = mapped;
            input.m_mappedSize = qsizetype(status.st_size);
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
