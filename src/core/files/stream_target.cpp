#include "core/files/stream_target.h"

#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/files/file_errors.h"
#include "core/files/posix_file.h"

using namespace Qt::StringLiterals;

namespace {

bool standardOutputWasClosed = false;

// Whether `target` is this process's standard output under one of its names.
bool isStandardOutput(const QString &target)
{
    struct stat named;
    struct stat output;
    if (target != u"/dev/stdout" && target != u"/proc/self/fd/1" && target != u"/dev/fd/1")
        return false;
    return ::stat(encodedPath(target).constData(), &named) == 0 && ::fstat(STDOUT_FILENO, &output) == 0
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
    return failed ? reasonOfError(failed) : QString();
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
        return reason.isEmpty() ? reason : fileFailure(u"gravar"_s, path, reason);
    }
    // The links on the way must be the user's own, as for any write.
    QString target;
    if (QString refused = writeTarget(path, target); !refused.isEmpty())
        return refused;
    // The kernel follows the name itself: "/dev/fd/63" of "-o >(...)" is a
    // link to a pipe that has no name of its own to follow.
    struct stat status;
    if (::stat(encodedPath(path).constData(), &status) != 0 || S_ISREG(status.st_mode) || S_ISDIR(status.st_mode))
        return replace();
    if (!S_ISCHR(status.st_mode) && !S_ISFIFO(status.st_mode))
        return fileFailure(u"gravar"_s, path, u"não é um arquivo comum, um dispositivo de caracteres nem um FIFO"_s);
    Descriptor fd(::open(encodedPath(path).constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
    if (!fd.isOpen())
        return fileFailure(u"gravar"_s, path, reasonOfError(errno));
    if (const int failed = write(fd.get()))
        return fileFailure(u"gravar"_s, path, reasonOfError(failed));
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
