#include "app/single_instance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace Qt::StringLiterals;

QString requestPath(const QString &base)
{
    return base + u".raise"_s;
}

QString userName()
{
    if (const passwd *entry = ::getpwuid(::geteuid()); entry && entry->pw_name && *entry->pw_name)
        return QFile::decodeName(entry->pw_name);
    return QString::number(::geteuid());
}

// A folder (not a link to one) of the user's that nobody else may enter.
bool isPrivateFolder(const QString &path)
{
    struct stat status;
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode)
        && status.st_uid == ::geteuid() && (status.st_mode & 077) == 0;
}

// A folder made if it is not there yet. One of the user's own whose mode
// lets others in is put right; anything else is not used.
QString ownFolder(const QString &path)
{
    const QByteArray encoded = QFile::encodeName(path);
    ::mkdir(encoded.constData(), 0700);
    struct stat status;
    if (::lstat(encoded.constData(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid())
        return {};
    if ((status.st_mode & 077) != 0 && ::chmod(encoded.constData(), 0700) != 0)
        return {};
    return path;
}

QString temporaryFolderPath()
{
    return QDir::tempPath() + u"/runtime-"_s + userName();
}

// Under the user's own home, where no other user can put anything: used when
// the shared temporary folder cannot be trusted.
QString homeFolderPath()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty() || !QDir().mkpath(cache))
        return {};
    return cache + u"/rozevuz-instancia"_s;
}

// The folders for the guard's files, best first, each the user's alone; a
// shared one that cannot be trusted is left out and said in `notice`.
QStringList guardFolders(QString &notice)
{
    QStringList folders;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isPrivateFolder(runtime)) {
        folders.append(runtime);
    } else if (const QString temporary = ownFolder(temporaryFolderPath()); !temporary.isEmpty()) {
        folders.append(temporary);
    } else {
        notice = u"a pasta %1 não é uma pasta só deste usuário"_s.arg(temporaryFolderPath());
    }
    if (const QString home = homeFolderPath(); !home.isEmpty()) {
        if (const QString own = ownFolder(home); !own.isEmpty())
            folders.append(own);
    }
    return folders;
}

// Opens a file of the private folder without following a link; a FIFO or
// other special file does not block the open. Whatever stands at the name
// that is not the user's own regular file (a link, a folder, a file of
// another owner) is removed, and with `create` the file is made anew, once.
int openOwnFile(const QString &path, int flags, bool create)
{
    const QByteArray encoded = QFile::encodeName(path);
    const int openFlags = flags | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | (create ? O_CREAT : 0);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::open(encoded.constData(), openFlags, 0600);
        if (fd >= 0) {
            struct stat status;
            if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid())
                return fd;
            ::close(fd);
        } else if (errno == ENOENT) {
            return -1; // not there (without `create`), or no folder
        }
        if (!create)
            return -1;
        if (::unlink(encoded.constData()) != 0)
            ::rmdir(encoded.constData());
    }
    return -1;
}

bool writeRequest(int fd, const QByteArray &request)
{
    return ::write(fd, request.constData(), size_t(request.size())) == ssize_t(request.size());
}

// What a second start asks for, one line: "raise", or "open STAMP PATH" with
// the path percent-encoded (so it holds no line break) and a stamp that tells
// one request from the next for the same file.
QByteArray openRequest(const QString &path)
{
    const QByteArray stamp = QByteArray::number(::getpid()) + '.' + QByteArray::number(qint64(::time(nullptr)));
    return "open " + stamp + ' ' + path.toUtf8().toPercentEncoding("/") + '\n';
}

// The request file's content, read without following a link; at most a page,
// which any request fits in.
QByteArray readRequest(const QString &path)
{
    QByteArray bytes(4096, Qt::Uninitialized);
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {};
    const ssize_t got = ::read(fd, bytes.data(), size_t(bytes.size()));
    ::close(fd);
    bytes.truncate(got > 0 ? got : 0);
    return bytes;
}

} // namespace

QString SingleInstance::privateFolder()
{
    QString notice;
    return guardFolders(notice).value(0);
}

SingleInstance::SingleInstance(const QString &key, QObject *parent)
    : QObject(parent)
    , m_key(key + u'-' + QString::number(::geteuid()))
{
    if (const QString folder = privateFolder(); !folder.isEmpty())
        m_base = QDir(folder).filePath(m_key);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this](const QString &path) {
        if (!QFileInfo::exists(path)) {
            watchRequests(); // removed behind our back: nobody asked for anything
            return;
        }
        if (!m_watcher.files().contains(path))
            m_watcher.addPath(path); // replaced rather than written: keep watching
        emit raiseRequested();
        takeOpenRequest(readRequest(path));
    });
}

// The lock file itself stays: removing it while a starting instance has it
// open would let that one and a third both hold a lock.
SingleInstance::~SingleInstance()
{
    if (m_lock < 0)
        return;
    m_watcher.removePaths(m_watcher.files());
    QFile::remove(requestPath(m_base));
    ::close(m_lock);
}

void SingleInstance::watchRequests()
{
    const int fd = openOwnFile(requestPath(m_base), O_WRONLY | O_TRUNC, true);
    if (fd < 0)
        return;
    ::close(fd);
    m_watcher.addPath(requestPath(m_base));
}

// The lock goes in the first folder where it can be opened; every start of
// the user's finds the same one, since each tries them in the same order.
bool SingleInstance::acquire()
{
    QString notice;
    const QStringList folders = guardFolders(notice);
    for (const QString &folder : folders) {
        const QString base = QDir(folder).filePath(m_key);
        const int fd = openOwnFile(base + u".lock"_s, O_RDWR, true);
        if (fd < 0) {
            notice = u"a trava %1.lock não pôde ser aberta"_s.arg(base);
            continue;
        }
        m_base = base;
        if (folder != folders.constFirst() || !notice.isEmpty())
            m_notice = notice + u"; a trava de instância única fica em "_s + folder;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return false; // held by a running instance (or not to be had: never run unguarded)
        }
        m_lock = fd;
        watchRequests();
        return true;
    }
    m_unavailable = true;
    m_notice = (notice.isEmpty() ? u"nenhuma pasta só deste usuário"_s : notice)
        + u"; sem a trava de instância única o programa não abre"_s;
    return false;
}

// A request is read whole only once its line is complete; the stamp keeps
// the one request from being taken twice when the file changes again.
void SingleInstance::takeOpenRequest(const QByteArray &request)
{
    if (!request.startsWith("open ") || !request.endsWith('\n'))
        return;
    const QList<QByteArray> parts = request.trimmed().split(' ');
    if (parts.size() != 3 || parts.at(1) == m_lastOpenStamp)
        return;
    m_lastOpenStamp = parts.at(1);
    emit openRequested(QString::fromUtf8(QByteArray::fromPercentEncoding(parts.at(2))));
}

bool SingleInstance::leaveRequest(const QByteArray &request)
{
    if (m_base.isEmpty())
        return false;
    const int fd = openOwnFile(requestPath(m_base), O_WRONLY | O_TRUNC, false);
    if (fd < 0)
        return false;
    const bool written = writeRequest(fd, request);
    ::close(fd);
    return written;
}

bool SingleInstance::askRunningInstanceToRaise()
{
    return leaveRequest("raise\n");
}

bool SingleInstance::askRunningInstanceToOpen(const QString &path)
{
    return leaveRequest(openRequest(path));
}
