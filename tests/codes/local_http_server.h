/*
 * Serves fixed bodies over HTTP on the loopback interface, at a port the system picks. serve()
 * registers a body by path, and address() builds the URL for it. Each accepted socket gathers its
 * bytes in m_partial until the header block ends. The request path is then recorded in requested
 * and answered with the stored body or a 404, and the connection is closed.
 */
#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

// A small HTTP server on 127.0.0.1 for the preview's images: each path
// answers with its bytes (200), anything else with 404. One request per
// connection, enough for the preview's image loading.
class LocalHttpServer : public QTcpServer
{
public:
    LocalHttpServer()
    {
        connect(this, &QTcpServer::newConnection, this, &LocalHttpServer::answerNext);
        // Port 0 lets the system choose a free port; address() reads it back through serverPort().
        listen(QHostAddress::LocalHost, 0);
    }

    void serve(const QByteArray &path, const QByteArray &body, const QByteArray &type = "image/png")
    {
        // Serving the same path again replaces the earlier body and type.
        m_bodies.insert(path, {body, type});
    }

    QString address(const QByteArray &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(QString::fromLatin1(path));
    }

    // Paths in the order their headers completed, including those answered with 404.
    QList<QByteArray> requested;

private:
    struct Body
    {
        QByteArray bytes;
        QByteArray type;
    };

    void answerNext()
    {
        // One newConnection signal may stand for several waiting sockets, so the loop drains them
        // all.
        while (QTcpSocket *socket = nextPendingConnection()) {
            // Each socket deletes itself once the peer or disconnectFromHost closes it.
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            // The socket is the context object, so this connection ends with the socket.
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
        }
    }

    void answer(QTcpSocket *socket)
    {
        // operator[] creates an empty buffer the first time a socket sends data.
        QByteArray &request = m_partial[socket];
        request += socket->readAll();
        // Headers may arrive in several reads, so nothing is answered until the blank line after
        // them. Any request body is ignored.
        if (!request.contains("\r\n\r\n"))
            return;
        // The second space-separated word of the request line: "GET /a.png HTTP/1.1" gives
        // "/a.png". A line without a space gives an empty path.
        const QByteArray path = request.split(' ').value(1);
        // The buffer is dropped before answering so the map keeps no entry for a socket about to
        // close.
        m_partial.remove(socket);
        requested.append(path);
        const auto found = m_bodies.constFind(path);
        const QByteArray status = found != m_bodies.constEnd() ? "200 OK" : "404 Not Found";
        const QByteArray body = found != m_bodies.constEnd() ? found->bytes : QByteArray("not found");
        const QByteArray type = found != m_bodies.constEnd() ? found->type : QByteArray("text/plain");
        // Content-Length marks where the body ends, and "Connection: close" tells the client the
        // socket will not be reused.
        socket->write("HTTP/1.1 " + status + "\r\nContent-Type: " + type + "\r\nContent-Length: "
                      + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QHash<QByteArray, Body> m_bodies;
    QHash<QTcpSocket *, QByteArray> m_partial;
};
