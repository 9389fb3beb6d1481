/*
 * Serves canned HTTP replies on the loopback address, at a port the system picks. start must
 * succeed before root gives a usable address, since serverPort is 0 until then. Each new
 * connection's readyRead goes to answer. answer buffers bytes per socket until the blank line that
 * ends the headers, then takes the path from the request line and logs it in requested. It sends
 * the reply registered for that exact path, or else a generated page naming the path. Every reply
 * closes the connection, and a closed socket deletes itself.
 */
#pragma once

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// A small web server on 127.0.0.1 for the browser tests: every page the test
// names, a file offered for download, and a plain page for any other path.
// It logs the paths asked for.
class LocalHttpServer : public QObject
{
public:
    struct Reply
    {
        QByteArray contentType = "text/html; charset=utf-8";
        QByteArray body;
        QByteArray extraHeaders; // whole header lines, each ending in \r\n
    };

    LocalHttpServer()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] { acceptAll(); });
    }

    bool start() { return m_server.listen(QHostAddress::LocalHost); }
    QUrl root() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort())); }

    void addPage(const QString &path, const QByteArray &html) { m_replies.insert(path, {.body = html}); }
    void addAttachment(const QString &path, const QByteArray &fileName, const QByteArray &content)
    {
        m_replies.insert(path, {.contentType = "application/octet-stream",
                                .body = content,
                                .extraHeaders = "Content-Disposition: attachment; filename=\"" + fileName + "\"\r\n"});
    }

    QStringList requested;

private:
    void acceptAll()
    {
        // Drains the whole queue, since one newConnection signal can stand for several waiting
        // connections.
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void answer(QTcpSocket *socket)
    {
        QByteArray &pending = m_pending[socket];
        pending += socket->readAll();
        if (!pending.contains("\r\n\r\n"))
            return;
        // For "GET /a HTTP/1.1" the split gives GET, /a and HTTP/1.1; a missing or empty target
        // becomes "/".
        const QList<QByteArray> requestLine = pending.left(pending.indexOf("\r\n")).split(' ');
        // The reference pending must not be used after this removal.
        m_pending.remove(socket);
        const QString path = requestLine.value(1).isEmpty() ? QStringLiteral("/") : QString::fromLatin1(requestLine[1]);
        requested.append(path);
        const Reply reply = m_replies.value(path, {.body = "<html><head><title>" + path.toUtf8()
                                                          + "</title></head><body><p>" + path.toUtf8()
                                                          + "</p></body></html>"});
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + reply.contentType + "\r\nContent-Length: "
                      + QByteArray::number(reply.body.size()) + "\r\n" + reply.extraHeaders
                      + "Connection: close\r\n\r\n" + reply.body);
        // Closes once the queued bytes are written; the disconnected signal then schedules the
        // socket's deletion.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QString, Reply> m_replies;
    QHash<QTcpSocket *, QByteArray> m_pending;
};
