/*
 * Maps Windows error codes to errno values so reasonOfError's wording serves both systems, and
 * wraps Win32 handles: attribute tests, conversion between handles and C runtime descriptors, and
 * sorting a handle by kind.
 */
#include "core/files/windows_file.h"

#include <QDir>

#include <cerrno>
#include <fcntl.h>

#include "core/files/windows_user.h"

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
    // Any unlisted code reads as an input and output error.
    default: return EIO;
    }
}

int lastErrno()
{
    return errnoOf(::GetLastError());
}

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

DWORD attributesOf(const QString &path)
{
    return ::GetFileAttributesW(widePath(nativePath(path)));
}

bool isReparsePoint(DWORD attributes)
{
    // INVALID_FILE_ATTRIBUTES has every bit set, so it is ruled out first or a missing path would
    // pass the bit test.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool isFolder(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

int descriptorOver(HANDLE handle, int flags)
{
    // On success the descriptor owns the handle; on failure the handle is closed here, so the
    // caller owns nothing either way. Binary mode keeps bytes untranslated.
    const int fd = ::_open_osfhandle(intptr_t(handle), flags | _O_BINARY);
    if (fd < 0)
        ::CloseHandle(handle);
    return fd;
}

HANDLE handleOf(int fd)
{
    return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

HandleKind kindOf(HANDLE handle)
{
    switch (::GetFileType(handle)) {
    case FILE_TYPE_DISK: return HandleKind::DiskFile;
    case FILE_TYPE_PIPE: return HandleKind::Pipe;
    case FILE_TYPE_CHAR: {
        DWORD mode = 0;
        // A character handle that accepts GetConsoleMode is a console; others, such as NUL, are
        // plain devices.
        return ::GetConsoleMode(handle, &mode) ? HandleKind::Console : HandleKind::Device;
    }
    default: return HandleKind::Unknown;
    }
}
