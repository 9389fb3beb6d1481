#pragma once

#include <QByteArray>
#include <functional>
#include <optional>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUrl>

// The tests' one web server, on 127.0.0.1 only: each path answers as the test
// says (an image, a page, a file to download, a missing file, a redirect, a
// server that refuses HEAD or never answers); any other path gets the
// fallback route, a 404 unless the test sets another. It logs each request.
// The link checks, the preview's images, the browser and the installed tree's
// tests all use it. Its QTcpServer is its child, so the whole server can be
// moved to a thread of its own (the benchmark does) and listen() called there.
class LinkTestServer : public QObject
{
public:
    struct Route
    {
        int status = 200;
        QByteArray contentType = "image/png";
        QByteArray body = "\x89PNG\r\n\x1a\n fake picture";
        QByteArray location;     // for a redirect
        bool refusesHead = false; // HEAD answers 405, GET works
        bool silent = false;      // accepts the connection and never answers
        int delayMs = 0;          // answers this late (the benchmark's far-away host)
        QByteArray extraHeaders;  // whole header lines, each ending in \r\n
        int dripMs = 0;           // sends the body one byte each dripMs (a host that never quite finishes)
        qint64 streamBytes = 0;   // sends this many bytes of body, without a length, as fast as they are taken
    };

    struct Request
    {
        QByteArray method;
        QString path;
        QByteArray range;
        QByteArray authorization;
        QByteArray userAgent;
        QByteArray body; // a POST's, whole
    };

    LinkTestServer()
        : m_server(new QTcpServer(this))
    {
        QObject::connect(m_server, &QTcpServer::newConnection, this, [this] { acceptAll(); });
    }

    bool listen() { return m_server->listen(QHostAddress::LocalHost); }
    // Moves the server to `thread`, starts it and listens there, so that
    // the answers cost the caller's thread nothing.
    bool listenInThread(QThread &thread)
    {
        moveToThread(&thread);
        thread.start();
        bool listening = false;
        QMetaObject::invokeMethod(this, [this] { return listen(); }, Qt::BlockingQueuedConnection, &listening);
        return listening;
    }
    quint16 port() const { return m_server->serverPort(); }
    QString url(const QString &path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path); }
    QUrl root() const { return QUrl(url(QString())); }

    void add(const QString &path, const Route &route) { m_routes.insert(path, route); }
    void addImage(const QString &path) { add(path, {}); }
    void addImage(const QString &path, const QByteArray &bytes) { add(path, {.body = bytes}); }
    void addPage(const QString &path, const QByteArray &html = "<html></html>")
    {
        add(path, {.contentType = "text/html; charset=utf-8", .body = html});
    }
    void addAttachment(const QString &path, const QByteArray &fileName, const QByteArray &content)
    {
        add(path, {.contentType = "application/octet-stream",
                   .body = content,
                   .extraHeaders = "Content-Disposition: attachment; filename=\"" + fileName + "\"\r\n"});
    }
    // What a path without a route of its own gets; a 404 page by default.
    void setFallback(const Route &route) { m_fallback = route; }
    QStringList requestedPaths() const
    {
        QStringList paths;
        for (const Request &request : requests)
            paths.append(request.path);
        return paths;
    }
    void addRedirect(const QString &path, const QString &to)
    {
        add(path, {.status = 302, .contentType = "text/html", .body = "", .location = to.toLatin1()});
    }

    QList<Request> requests;
    // When set, answers first; an empty answer leaves the request to the routes.
    std::function<std::optional<Route>(const Request &request)> answerer;
    // The sockets of silent routes, left open until the client gives up.
    QList<QPointer<QTcpSocket>> held;
    // Bytes of streamed and dripped bodies written so far, and how many of
    // those connections the client closed before the end.
    qint64 streamed = 0;
    int hungUp = 0;

    // A port on which nothing listens: the connection is refused. The port
    // stays bound (never listening) while the test runs, so that no other
    // program, another copy of the tests run at the same time among them,
    // can start listening on it meanwhile. The socket lives as long as the
    // program: reachable, it is no leak.
    static quint16 closedPort()
    {
        static QTcpSocket *const holder = [] {
            auto *socket = new QTcpSocket;
            // Without SO_REUSEADDR: a server asking for the port cannot share it.
            socket->bind(QHostAddress::LocalHost, 0, QAbstractSocket::DontShareAddress);
            return socket;
        }();
        return holder->localPort();
    }

private:
    void acceptAll()
    {
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    static QByteArray header(const QByteArray &request, const QByteArray &name)
    {
        for (const QByteArray &line : request.split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
                return line.mid(colon + 1).trimmed();
        }
        return {};
    }

    void answer(QTcpSocket *socket)
    {
        QByteArray &pending = m_pending[socket];
        pending += socket->readAll();
        const qsizetype headersEnd = pending.indexOf("\r\n\r\n");
        if (headersEnd < 0)
            return;
        // A request with a body (an upload) is answered once all of it is in.
        const qsizetype bodyLength = header(pending.left(headersEnd), "Content-Length").toLongLong();
        if (pending.size() < headersEnd + 4 + bodyLength)
            return;
        const QByteArray whole = m_pending.take(socket);
        const QByteArray request = whole.left(headersEnd);
        const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
        const Request logged{requestLine.value(0), QString::fromLatin1(requestLine.value(1)), header(request, "Range"),
                             header(request, "Authorization"), header(request, "User-Agent"),
                             whole.mid(headersEnd + 4, bodyLength)};
        requests.append(logged);
        // A path with a query answers as the path alone unless it has a route of its own.
        auto found = m_routes.constFind(logged.path);
        if (found == m_routes.cend())
            found = m_routes.constFind(logged.path.section(u'?', 0, 0));
        Route route = found == m_routes.cend() ? m_fallback : *found;
        if (answerer) {
            if (const std::optional<Route> answer = answerer(logged))
                route = *answer;
        }
        if (route.silent) {
            held.append(socket);
            return;
        }
        if (route.refusesHead && logged.method == "HEAD")
            route = {.status = 405, .contentType = "text/html", .body = ""};
        if (route.dripMs > 0 || route.streamBytes > 0) {
            trickle(socket, route, logged);
            return;
        }
        const QByteArray bytes = response(route, logged);
        const auto send = [socket, bytes] {
            socket->write(bytes);
            socket->disconnectFromHost();
        };
        if (route.delayMs > 0)
            QTimer::singleShot(route.delayMs, socket, send);
        else
            send();
    }

    // The headers at once, then the body a byte a tick (drip) or in pieces
    // as the client reads them (stream); a client that hangs up is counted.
    void trickle(QTcpSocket *socket, const Route &route, const Request &request)
    {
        const bool drip = route.dripMs > 0;
        const qint64 total = drip ? route.body.size() : route.streamBytes;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + " " + reason(route.status)
                          + "\r\nContent-Type: " + route.contentType + "\r\n" + route.extraHeaders;
        if (drip)
            head += "Content-Length: " + QByteArray::number(total) + "\r\n";
        socket->write(head + "Connection: close\r\n\r\n");
        if (request.method == "HEAD")
            return;
        auto *sent = new qint64(0);
        QObject::connect(socket, &QObject::destroyed, [sent] { delete sent; });
        QObject::connect(socket, &QTcpSocket::disconnected, this, [this, sent, total] {
            if (*sent < total)
                ++hungUp;
        });
        const QByteArray piece(64 * 1024, 'x');
        const auto more = [this, socket, route, sent, total, piece, drip] {
            if (socket->state() != QAbstractSocket::ConnectedState || *sent >= total || socket->bytesToWrite() > 0)
                return;
            const QByteArray bytes = drip ? route.body.mid(*sent, 1) : piece.left(std::min<qint64>(piece.size(), total - *sent));
            *sent += bytes.size();
            streamed += bytes.size();
            socket->write(bytes);
            if (*sent >= total)
                socket->disconnectFromHost();
        };
        if (drip) {
            auto *tick = new QTimer(socket);
            QObject::connect(tick, &QTimer::timeout, socket, more);
            tick->start(route.dripMs);
        } else {
            QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
            more();
        }
    }

    static QByteArray response(const Route &route, const Request &request)
    {
        int status = route.status;
        QByteArray body = route.body;
        QByteArray extra;
        if (status == 200 && !request.range.isEmpty()) {
            status = 206;
            extra = "Content-Range: bytes 0-0/" + QByteArray::number(body.size()) + "\r\n";
            body = body.left(1);
        }
        if (!route.location.isEmpty())
            extra += "Location: " + route.location + "\r\n";
        extra += route.extraHeaders;
        QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + " " + reason(status) + "\r\nContent-Type: "
                         + route.contentType + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n" + extra
                         + "Connection: close\r\n\r\n";
        if (request.method != "HEAD")
            out += body;
        return out;
    }

    static QByteArray reason(int status)
    {
        switch (status) {
        case 200: return "OK";
        case 206: return "Partial Content";
        case 302: return "Found";
        case 307: return "Temporary Redirect";
        case 308: return "Permanent Redirect";
        case 404: return "Not Found";
        case 401: return "Unauthorized";
        case 405: return "Method Not Allowed";
        case 429: return "Too Many Requests";
        default: return "Status";
        }
    }

    QTcpServer *m_server;
    QHash<QString, Route> m_routes;
    Route m_fallback{.status = 404, .contentType = "text/html", .body = "missing"};
    QHash<QTcpSocket *, QByteArray> m_pending;
};
