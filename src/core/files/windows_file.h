#pragma once

// Windows only: what the file code shares below Qt (windows_file.cpp), as
// posix_file.h is on Linux: paths as the wide-character APIs take them, the
// C run-time's descriptors over Windows handles (binary mode, so the bytes
// go through as they are), and Windows' errors told as errno values, so
// that a reason reads the same on both systems.
#include <QString>

#include <windows.h>

#include <io.h>

// Backslashes, as the system takes a path.
QString nativePath(const QString &path);

// The errno value that tells a Windows error as the reasons name it.
int errnoOf(DWORD error);
// errnoOf(GetLastError()).
int lastErrno();

// INVALID_FILE_ATTRIBUTES when nothing is there.
DWORD attributesOf(const QString &path);
bool isReparsePoint(DWORD attributes);
bool isFolder(DWORD attributes);

// A C run-time descriptor in binary mode over `handle`, which it then owns;
// -1 (the handle closed) when none can be had.
int descriptorOver(HANDLE handle, int flags);
HANDLE handleOf(int fd);

// What an open handle is, as the reads and the command line's output tell
// apart: NUL is a device as /dev/null is, the console a terminal.
enum class HandleKind { DiskFile, Console, Device, Pipe, Unknown };
HandleKind kindOf(HANDLE handle);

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
