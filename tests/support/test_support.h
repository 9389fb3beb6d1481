#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>

#include <unistd.h>

namespace testsupport {

inline QString dataPath(const QString &relative)
{
    return QDir(QStringLiteral(ROZEVUZ_TEST_DATA)).filePath(relative);
}

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

#ifdef ROZEVUZ_WINDOWS_MODULE
// Copies the program into `folder` as `folder`/rozevuz, with the module of
// its windows beside it, as an unpacked copy stands.
inline bool copyProgram(const QString &folder)
{
    const QDir to(folder);
    const QString module = QStringLiteral(ROZEVUZ_WINDOWS_MODULE);
    return QFile::copy(QStringLiteral(ROZEVUZ_BINARY), to.filePath(QStringLiteral("rozevuz")))
        && QFile::copy(module, to.filePath(QFileInfo(module).fileName()));
}
#endif

// Makes a directory refuse new files for as long as it lives. Permissions do
// not stop root, so as root the directory is made immutable instead.
class UnwritableDirectory
{
public:
    explicit UnwritableDirectory(const QString &path)
        : m_path(path)
    {
#ifndef Q_OS_WIN // a folder's permissions are ACLs there: the tests that need one skip
        if (::geteuid() == 0)
            m_ok = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), m_path}) == 0;
        else
            m_ok = QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ExeOwner);
#endif
    }
    ~UnwritableDirectory()
    {
#ifndef Q_OS_WIN
        if (::geteuid() == 0)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
        else
            QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
#endif
    }
    UnwritableDirectory(const UnwritableDirectory &) = delete;
    UnwritableDirectory &operator=(const UnwritableDirectory &) = delete;

    // False where the file system cannot be made unwritable (the test then skips).
    bool ok() const { return m_ok; }

private:
    QString m_path;
    bool m_ok = false;
};

} // namespace testsupport

#include "core/files/settings.h"

namespace testsupport {

// A config.ini of the test's own in `dir`, so the main window finds its
// settings and shows no warning; nothing is written beside the executable.
inline void useConfigIn(const QString &dir, const QByteArray &contents = "[config]\r\nnick=fulano\r\n")
{
    const QString path = QDir(dir).filePath(QStringLiteral("config.ini"));
    writeBytes(path, contents);
    setConfigFilePath(path);
}

} // namespace testsupport
