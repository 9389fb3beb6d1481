#include "app/single_instance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include "ui/effects.h"

namespace {

QString guardDirectory()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QDir(runtime).exists() ? runtime : QDir::tempPath();
}

QString requestPath(const QString &base)
{
    return base + QStringLiteral(".raise");
}

} // namespace

SingleInstance::SingleInstance(const QString &key, QObject *parent)
    : QObject(parent)
    , m_base(QDir(guardDirectory()).filePath(key + u'-' + QString::number(::getuid())))
    , m_lock(m_base + QStringLiteral(".lock"))
{
    // Held for the whole run: never stale by age, only when its process is gone.
    m_lock.setStaleLockTime(0);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this](const QString &path) {
        if (!QFileInfo::exists(path)) {
            watchRequests(); // removed behind our back: nobody asked for anything
            return;
        }
        if (!m_watcher.files().contains(path))
            m_watcher.addPath(path); // replaced rather than written: keep watching
        emit raiseRequested();
    });
}

SingleInstance::~SingleInstance()
{
    if (m_lock.isLocked()) {
        m_watcher.removePaths(m_watcher.files());
        QFile::remove(requestPath(m_base));
    }
}

void SingleInstance::watchRequests()
{
    QFile request(requestPath(m_base));
    if (!request.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    request.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    request.close();
    m_watcher.addPath(request.fileName());
}

bool SingleInstance::acquire()
{
    if (!m_lock.tryLock(0))
        return m_lock.error() != QLockFile::LockFailedError;
    watchRequests();
    return true;
}

bool SingleInstance::askRunningInstanceToRaise()
{
    QFile request(requestPath(m_base));
    if (!request.exists() || !request.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return request.write("raise\n") == 6;
}

void refuseSecondStart(SingleInstance &guard)
{
    effects::messages().show(MessageIcon::Error, QStringLiteral("Aviso"),
                             QStringLiteral("Este programa já está em execução!"));
    guard.askRunningInstanceToRaise();
}
