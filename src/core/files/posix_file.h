#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <unistd.h>

// What the file code shares below Qt: a path as the system takes it and a
// descriptor that closes itself.

inline QByteArray encodedPath(const QString &path)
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
