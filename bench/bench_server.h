/*
 * Runs a loopback HTTP server on a port the kernel picks, taken in the constructor. An acceptor
 * thread starts one thread per connection. Each connection thread loops over requests on its
 * socket: it reads the head, throws the body away while adding its length to a shared atomic
 * count, then replies. The destructor wakes the acceptor through shutdown() and then joins every
 * connection thread, so it waits until each client has closed its connection. `postReply` is read
 * by the serving threads, so it has to be set before any POST arrives.
 */
#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for the benchmarks that send big
// bodies: a thread per connection, bodies read and dropped as they come (no
// copy kept, so the server costs the same whoever sends), "Expect:
// 100-continue" answered as servers do. A POST gets `postReply` as plain
// text; any other request a small PNG picture.

#include <QByteArray>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class BenchServer
{
public:
    // The zeroed address leaves port 0, so bind() takes a free port and getsockname() reads back
    // the one chosen.
    BenchServer()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
            || ::listen(m_socket, 64) != 0
            || ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            qFatal("the bench server cannot listen");
        m_port = ntohs(address.sin_port);
        m_acceptor = std::thread([this] { acceptAll(); });
    }

    ~BenchServer()
    {
        // shutdown() makes the blocked accept() fail, which ends acceptAll() and lets the join
        // return.
        m_stop = true;
        ::shutdown(m_socket, SHUT_RDWR);
        m_acceptor.join();
        ::close(m_socket);
        std::lock_guard lock(m_mutex);
        for (std::thread &thread : m_connections)
            thread.join();
    }

    int port() const { return m_port; }
    QByteArray url(const QByteArray &path) const { return "http://127.0.0.1:" + QByteArray::number(m_port) + path; }
    // Bytes of POST bodies taken, in all.
    qint64 bodyBytes() const { return m_bodyBytes; }

    QByteArray postReply;

private:
    void acceptAll()
    {
        while (!m_stop) {
            // Any accept() failure ends the acceptor, including the one caused by the destructor.
            const int peer = ::accept(m_socket, nullptr, nullptr);
            if (peer < 0)
                return;
            std::lock_guard lock(m_mutex);
            m_connections.emplace_back([this, peer] { serve(peer); });
        }
    }

    static bool sendAll(int peer, const QByteArray &bytes)
    {
        for (qsizetype sent = 0; sent < bytes.size();) {
            // A send() may take only part of the bytes, so the loop resumes where it stopped.
            // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE.
            const ssize_t n = ::send(peer, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += n;
        }
        return true;
    }

    // Returns the value of the first line whose name matches `name`, which must be lowercase, and
    // returns empty if no line does. trimmed() drops the '\r' left by splitting on '\n'.
    static QByteArray header(const QByteArray &head, const QByteArray &name)
    {
        for (const QByteArray &line : head.split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == name)
                return line.mid(colon + 1).trimmed();
        }
        return {};
    }

    void serve(int peer)
    {
        std::vector<char> buffer(1 << 20);
        QByteArray pending;
        for (;;) {
            qsizetype headEnd;
            // A single recv() can bring in the head together with part of the body, or even the
            // next request. Whatever lies past the blank line stays in `pending`.
            while ((headEnd = pending.indexOf("\r\n\r\n")) < 0) {
                const ssize_t n = ::recv(peer, buffer.data(), buffer.size(), 0);
                if (n <= 0) {
                    ::close(peer);
                    return;
                }
                pending.append(buffer.data(), n);
            }
            const QByteArray head = pending.left(headEnd);
            pending.remove(0, headEnd + 4);
            const bool post = head.startsWith("POST ");
            // With no Content-Length the value is empty, toLongLong() gives 0, and no body is
            // read.
            qint64 toRead = header(head, "content-length").toLongLong();
            if (header(head, "expect").toLower() == "100-continue" && !sendAll(peer, "HTTP/1.1 100 Continue\r\n\r\n"))
                break;
            // For example, with 300 body bytes already in `pending` and a Content-Length of 1000,
            // the 300 are dropped here and the remaining 700 come from the socket.
            const qint64 already = std::min<qint64>(toRead, pending.size());
            pending.remove(0, already);
            toRead -= already;
            m_bodyBytes += already;
            while (toRead > 0) {
                // Each read is capped at the rest of this body, so none of the next request's
                // bytes are consumed and lost.
                const ssize_t n = ::recv(peer, buffer.data(), size_t(std::min<qint64>(toRead, qint64(buffer.size()))), 0);
                if (n <= 0) {
                    ::close(peer);
                    return;
                }
                toRead -= n;
                m_bodyBytes += n;
            }
            // A HEAD reply keeps the Content-Length of the body it would have sent but leaves the
            // body out.
            const bool headOnly = head.startsWith("HEAD ");
            const QByteArray body = post ? postReply : QByteArray("\x89PNG\r\n\x1a\n bench picture");
            const QByteArray type = post ? "text/plain" : "image/png";
            QByteArray reply = "HTTP/1.1 200 OK\r\nContent-Type: " + type
                               + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
            if (!headOnly)
                reply += body;
            if (!sendAll(peer, reply))
                break;
        }
        ::close(peer);
    }

    int m_socket = -1;
    int m_port = 0;
    std::atomic<bool> m_stop = false;
    std::atomic<qint64> m_bodyBytes = 0;
    std::thread m_acceptor;
    std::mutex m_mutex;
    std::vector<std::thread> m_connections;
};
