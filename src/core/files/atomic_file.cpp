#include "core/files/atomic_file.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/files/file_errors.h"
#include "core/files/posix_file.h"

namespace {

using namespace Qt::StringLiterals;

// A temporary file of an interrupted write is left alone this long, in case
// another instance of the program is still writing it.
constexpr time_t strayTemporaryAge = 60;
constexpr int maxLinkHops = 40; // as the kernel's own limit
constexpr int temporaryNameLength = 6;

// A file that nobody may write is read-only even for root, whom the
// permission bits do not stop: its owner marked it so on purpose. The reason
// is the system's when it has one (a read-only file system, say).
QString readOnlyReason(const QString &path, const struct stat &status)
{
    if (::access(encodedPath(path).constData(), W_OK) != 0)
        return reasonOfError(errno);
    if (!(status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)))
        return reasonOfError(EACCES);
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
    QByteArray name = encodedPath(target) + '.';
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
        if (::lstat(encodedPath(candidate).constData(), &status) != 0 || !S_ISREG(status.st_mode)
            || status.st_uid != ::geteuid() || now - status.st_mtime < strayTemporaryAge)
            continue;
        ::unlink(encodedPath(candidate).constData());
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
    Descriptor folder(::open(encodedPath(QFileInfo(target).absolutePath()).constData(),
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
        const QByteArray folder = encodedPath(QFileInfo(target).absolutePath());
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
        error = fileFailure(u"criar"_s, target, reasonOfError(failed));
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
    if (!failed && ::rename(temporary.name.constData(), encodedPath(target).constData()) != 0)
        failed = errno;
    if (failed) {
        if (!temporary.name.isEmpty())
            ::unlink(temporary.name.constData());
        error = fileFailure(u"gravar"_s, target, reasonOfError(failed));
        return Outcome::Done;
    }
    temporary.fd.reset();
    syncFolder(target);
    return Outcome::Done;
}

} // namespace

QString writeTarget(const QString &path, QString &target)
{
    QString current = QFileInfo(path).absoluteFilePath();
    for (int hop = 0; hop < maxLinkHops; ++hop) {
        struct stat status;
        if (::lstat(encodedPath(current).constData(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            target = current;
            return {};
        }
        if (status.st_uid != ::geteuid())
            return fileFailure(u"gravar"_s, path, u"é um link simbólico de outro usuário"_s);
        current = QFileInfo(QFile::symLinkTarget(current)).absoluteFilePath();
    }
    return fileFailure(u"gravar"_s, path, reasonOfError(ELOOP));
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
    return ::lstat(encodedPath(path).constData(), &status) == 0 && S_ISLNK(status.st_mode)
        && status.st_uid != ::geteuid() && !(rootTrusted && status.st_uid == 0);
}

} // namespace

QString folderTarget(const QString &path, QString &target)
{
    QString current = QFileInfo(path).absoluteFilePath();
    for (int hop = 0; QFileInfo(current).isSymLink(); ++hop) {
        if (hop == maxLinkHops)
            return refusedFolder(path, reasonOfError(ELOOP));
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
    const bool exists = ::stat(encodedPath(target).constData(), &previous) == 0;
    if (exists && S_ISDIR(previous.st_mode))
        return fileFailure(u"gravar"_s, path, u"é uma pasta, não um arquivo"_s);
    if (exists && !S_ISREG(previous.st_mode))
        return fileFailure(u"gravar"_s, path, u"não é um arquivo comum; só um arquivo comum é substituído"_s);
    if (exists) {
        if (const QString reason = readOnlyReason(target, previous); !reason.isEmpty())
            return fileFailure(u"gravar"_s, target, reason);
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
    const QByteArray name = encodedPath(path);
    if (::lstat(name.constData(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid()
        && (status.st_mode & 077) != 0)
        ::chmod(name.constData(), 0700);
    return {};
}

bool isOwnRegularFile(const QString &path)
{
    struct stat status;
    return ::lstat(encodedPath(path).constData(), &status) == 0 && S_ISREG(status.st_mode)
        && status.st_uid == ::geteuid();
}
