// The command line's output targets on Windows (stream_target.cpp is the
// POSIX side): NUL and the console are devices, written as they are, never
// replaced; a file on a disk or a new name goes through the atomic writer.
#include "core/files/stream_target.h"

#include <QFileInfo>

#include <fcntl.h>

#include "core/files/file_errors.h"
#include "core/files/windows_file.h"
#include "core/files/windows_user.h"

using namespace Qt::StringLiterals;

namespace {

bool standardOutputWasClosed = false;

// Opens what stands at `path` without reading or writing it, to see what it is.
HANDLE openToLookAt(const QString &path)
{
    return ::CreateFileW(widePath(nativePath(path)), FILE_READ_ATTRIBUTES,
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
        return fileFailure(u"gravar"_s, path, u"não é um arquivo comum, um dispositivo de caracteres nem um FIFO"_s);
    const HANDLE stream = ::CreateFileW(widePath(nativePath(path)), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (stream == INVALID_HANDLE_VALUE)
        return fileFailure(u"gravar"_s, path, reasonOfError(lastErrno()));
    Descriptor fd(descriptorOver(stream, _O_WRONLY));
    if (!fd.isOpen())
        return fileFailure(u"gravar"_s, path, reasonOfError(EBADF));
    if (const int failed = write(fd.get()))
        return fileFailure(u"gravar"_s, path, reasonOfError(failed));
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
