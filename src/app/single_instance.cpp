#include "single_instance.h"

#include "effects.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

#include <unistd.h>

namespace {

QString guardDirectory()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QDir(runtime).exists() ? runtime : QDir::tempPath();
}

QString userScoped(const QString &key)
{
    return key + u'-' + QString::number(::getuid());
}

constexpr QByteArrayView raiseRequest = "raise\n";

} // namespace

SingleInstance::SingleInstance(const QString &key, QObject *parent)
    : QObject(parent)
    , m_name(userScoped(key))
    , m_lock(QDir(guardDirectory()).filePath(m_name + QStringLiteral(".lock")))
{
    // Held for the whole run: never stale by age, only when its process is gone.
    m_lock.setStaleLockTime(0);
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
}

bool SingleInstance::acquire()
{
    if (!m_lock.tryLock(0)) {
        // A lock that cannot even be written (no such directory, no rights)
        // skips the guard; only a lock held by a live instance stops the start.
        return m_lock.error() != QLockFile::LockFailedError;
    }
    QLocalServer::removeServer(socketPath());
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    m_server.listen(socketPath());
    return true;
}

bool SingleInstance::askRunningInstanceToRaise()
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(1000))
        return false;
    socket.write(raiseRequest.data(), raiseRequest.size());
    const bool sent = socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    return sent;
}

QString SingleInstance::socketPath() const
{
    return QDir(guardDirectory()).filePath(m_name + QStringLiteral(".socket"));
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->readAll().startsWith(QByteArray(raiseRequest.data(), raiseRequest.size())))
                emit raiseRequested();
            socket->disconnectFromServer();
        });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void refuseSecondStart(SingleInstance &guard)
{
    effects::messages().show(MessageIcon::Error, QStringLiteral("Aviso"),
                             QStringLiteral("Este programa já está em execução!"));
    guard.askRunningInstanceToRaise();
}
