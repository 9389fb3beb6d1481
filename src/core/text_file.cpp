#include "core/text_file.h"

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
    return qt_error_string(error);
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

// Writes all of `bytes`, going on after a short write: the call that fails
// after one tells the real reason (a disk that fills part-way through).
int writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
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

Outcome writeThroughTemporary(const QString &target, const QByteArray &bytes, const struct stat *previous,
                              bool allowUnnamed, QString &error)
{
    Temporary temporary;
    if (const int failed = openTemporary(target, temporary, allowUnnamed)) {
        error = failure(u"criar"_s, target, systemReason(failed));
        return Outcome::Done;
    }
    if (previous)
        ::fchmod(temporary.fd.get(), previous->st_mode & 07777); // the file keeps its permissions
    int failed = writeAll(temporary.fd.get(), bytes);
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

QString writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    QString target;
    if (QString refused = writeTarget(path, target); !refused.isEmpty())
        return refused;
    struct stat previous;
    const bool exists = ::stat(encoded(target).constData(), &previous) == 0;
    if (exists) {
        if (const QString reason = readOnlyReason(target, previous); !reason.isEmpty())
            return failure(u"gravar"_s, target, reason);
    }
    removeStrayTemporaries(target);
    QString error;
    if (writeThroughTemporary(target, bytes, exists ? &previous : nullptr, true, error) == Outcome::RetryNamed)
        writeThroughTemporary(target, bytes, exists ? &previous : nullptr, false, error);
    return error;
}

QString writeToStandardOutput(const QByteArray &bytes)
{
    const int failed = writeAll(STDOUT_FILENO, bytes);
    return failed ? systemReason(failed) : QString();
}

QByteArray readWholeFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = failure(u"abrir"_s, path, file.errorString());
        return {};
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError && error)
        *error = failure(u"ler"_s, path, file.errorString());
    return bytes;
}
