// `rozevuz check --links FILE`, run as the member runs it, against a web
// server on 127.0.0.1.
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "core/text/text_codec.h"
#include "link_test_server.h"
#include "test_support.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;

// Runs the built program as a child process, against the local server and posts written to a
// temporary folder, and checks what it prints and its exit code: 1 where an address is held
// against the post, 0 where none is, 2 for an unreadable file or bad arguments.
class TestLinkCheckCommand : public QObject
{
    Q_OBJECT

private:
    LinkTestServer server;
    // Holds every post that writePost makes, and is the child's working directory, so a relative
    // name such as missing.txt is looked for inside it.
    QTemporaryDir dir;

    // A run that does not finish in time comes back as this default: exit code -1 and both texts
    // empty, so every comparison on it fails.
    struct Run
    {
        int exitCode = -1;
        QString out;
        QString err;
    };

    // The server answers from this thread, so the wait keeps its event loop turning.
    Run runCheck(const QStringList &args)
    {
        QProcess process;
        process.setWorkingDirectory(dir.path());
        QSignalSpy finished(&process, &QProcess::finished);
        // The subcommand always goes first, so {"--links", path} runs as `check --links path`.
        process.start(QStringLiteral(ROZEVUZ_BINARY), QStringList{u"check"_s} + args);
        // Thirty seconds bounds the wait, so a child that hangs fails the test instead of stalling
        // it.
        if (!finished.wait(30'000))
            return {};
        // Both streams are read only after the exit and decoded as UTF-8, to compare against
        // accented messages such as "Endereço inválido".
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    QString writePost(const QString &name, const QString &text)
    {
        const QString path = dir.filePath(name);
        // The text goes through textcodec::encode, so accented words such as "Ação" reach the file
        // as that codec's bytes; the full path comes back because the program starts each finding
        // with it.
        testsupport::writeBytes(path, textcodec::encode(text));
        return path;
    }

    // A server on 127.0.0.1 that answers the first connection with a status
    // line and then header lines without end, as fast as they are taken, for
    // at most 40 s or until told to stop.
    class EndlessHeaders
    {
    public:
        EndlessHeaders()
        {
            m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            socklen_t length = sizeof address;
            // sin_port is left zero, so the kernel picks a free port, which getsockname reads
            // back; if any step fails, m_port stays 0 and no thread starts, which the test sees as
            // port() not above 0.
            if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
                || ::listen(m_socket, 4) != 0
                || ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &length) != 0)
                return;
            m_port = ntohs(address.sin_port);
            // The thread starts only once listen has succeeded, so accept always has a listening
            // socket to wait on.
            m_thread = std::thread([this] { serve(); });
        }
        ~EndlessHeaders()
        {
            // Setting m_stop ends the send loop at its next check, and shutting the socket down
            // lets a thread still waiting in accept return, so join can finish.
            m_stop = true;
            ::shutdown(m_socket, SHUT_RDWR);
            if (m_thread.joinable())
                m_thread.join();
            ::close(m_socket);
        }
        int port() const { return m_port; }

    private:
        void serve()
        {
            // Only one connection is taken; its request is read once and never looked at.
            const int peer = ::accept(m_socket, nullptr, nullptr);
            if (peer < 0)
                return;
            char request[4096];
            [[maybe_unused]] const ssize_t got = ::recv(peer, request, sizeof request, 0);
            QElapsedTimer clock;
            clock.start();
            // 17 is the status line's length with its CRLF and no terminator; MSG_NOSIGNAL turns a
            // closed peer into a failed send, ending the loop, instead of a SIGPIPE.
            bool ok = ::send(peer, "HTTP/1.1 200 OK\r\n", 17, MSG_NOSIGNAL) > 0;
            // Each line is 109 bytes ("X-Pad: ", 100 letters, CRLF) and no blank line ever
            // follows, so the header block never ends.
            const QByteArray line = "X-Pad: " + QByteArray(100, 'a') + "\r\n";
            // Forty seconds outlasts the test's 30-second wait, so a pass can only come from the
            // program cutting the answer off itself.
            while (ok && !m_stop && clock.elapsed() < 40'000)
                ok = ::send(peer, line.constData(), size_t(line.size()), MSG_NOSIGNAL) > 0;
            ::close(peer);
        }

        int m_socket = -1;
        int m_port = 0;
        // Atomic because the destructor writes it on the test's thread while serve reads it on its
        // own.
        std::atomic<bool> m_stop = false;
        std::thread m_thread;
    };

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY(server.listen());
        server.addImage(u"/fine.png"_s);
        server.addPage(u"/page.html"_s);
        // The type holds ESC control sequences, for messagesStayOneLineOfText to see them printed
        // escaped.
        server.add(u"/painted"_s, {.status = 200, .contentType = "text/\x1b[2J\x1b[31mhtml", .body = "x"});
        // `curl -sL -w '%{http_code}'` says 429: the server asks to be asked less often.
        server.add(u"/busy.png"_s, {.status = 429, .contentType = "text/html", .body = "later"});
    }

    // What nothing can check is listed, and counted against the post.
    void unverifiableAddressesAreBad()
    {
        const QString path = writePost(u"other.txt"_s, u"[img]file:///etc/passwd[/img]\n[url=javascript:alert(1)]x[/url]"_s);
        const Run run = runCheck({u"--links"_s, path});
        // Each finding reads "path:line: message: address", one per line, in the post's order.
        QCOMPARE(run.out, path + u":1: Endereço não verificável: file:///etc/passwd\n"_s + path
                              + u":2: Endereço não verificável: javascript:alert(1)\n"_s);
        QCOMPARE(run.exitCode, 1);
    }

    // The post's addresses and a server's Content-Type reach the terminal
    // escaped: each entry one line of text.
    void messagesStayOneLineOfText()
    {
        const QString path = writePost(u"painted.txt"_s, u"[shot]http://a\x1b[2Jb[/shot]\n[img]"_s
                                                             + server.url(u"/painted"_s) + u"[/img]"_s);
        const Run run = runCheck({u"--links"_s, path});
        QCOMPARE(run.exitCode, 1);
        // Each control byte is printed as the four characters \x1b, which is why the literal
        // doubles the backslash.
        QCOMPARE(run.out, path + u":1: Endereço inválido: http://a\\x1b[2Jb\n"_s + path
                              + u":2: Não é imagem (text/\\x1b[2J\\x1b[31mhtml): "_s + server.url(u"/painted"_s) + u'\n');
    }

    // An answer whose headers never end is cut off at the address's deadline.
    void endlessHeadersEndAtTheDeadline()
    {
        EndlessHeaders endless;
        QVERIFY(endless.port() > 0);
        const QString address = u"http://127.0.0.1:%1/x.png"_s.arg(endless.port());
        const QString path = writePost(u"endless.txt"_s, u"[img]"_s + address + u"[/img]"_s);
        QProcess process;
        process.start(QStringLiteral(ROZEVUZ_BINARY), {u"check"_s, u"--links"_s, path});
        QVERIFY(process.waitForStarted());
        // waitForFinished is enough here, since EndlessHeaders answers from its own thread and
        // needs no event loop.
        QVERIFY(process.waitForFinished(30'000));
        QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()), path + u":1: Tempo esgotado: "_s + address + u'\n');
        QCOMPARE(process.exitCode(), 1);
    }

    void onlyBadAddressesArePrinted()
    {
        const QString path = writePost(u"post.txt"_s, u"[table][tr][td2col][img]"_s + server.url(u"/fine.png"_s)
                                                          + u"[/img][/td2col][/tr]\n[poster]"_s + server.url(u"/gone.jpg"_s)
                                                          + u"[/poster] Ação\n[shot]"_s + server.url(u"/page.html"_s)
                                                          + u"[/shot] [shot]http://[/shot]\n[/table]"_s);
        const Run run = runCheck({u"--links"_s, path});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.out, path + u":2: Não encontrado (HTTP 404): "_s + server.url(u"/gone.jpg"_s) + u'\n' + path
                              + u":3: Não é imagem (text/html): "_s + server.url(u"/page.html"_s) + u'\n' + path
                              + u":3: Endereço inválido: http://\n"_s);
        QCOMPARE(run.exitCode, 1);
    }

    // Many findings among many lines, several on a line, bad and good mixed:
    // each on its own line, in the post's order.
    void findingsOnTheirLines()
    {
        QString post;
        QString expected;
        const QString path = dir.filePath(u"many.txt"_s);
        for (int line = 1; line <= 3000; ++line) {
            if (line % 7 == 0) {
                post += u"[shot]http://[/shot] [img]"_s + server.url(u"/fine.png"_s) + u"[/img] [shot]http://[/shot]"_s;
                expected += QString(path + u":%1: Endereço inválido: http://\n"_s.arg(line)).repeated(2);
            } else if (line % 11 == 0) {
                // Each 404 path carries its line number, e.g. /gone11.jpg and /gone22.jpg, so
                // every address is distinct and asked about on its own.
                post += u"[img]"_s + server.url(u"/gone%1.jpg"_s.arg(line)) + u"[/img] linha"_s;
                expected += path + u":%1: Não encontrado (HTTP 404): "_s.arg(line) + server.url(u"/gone%1.jpg"_s.arg(line)) + u'\n';
            } else {
                post += u"texto da linha %1 sem endereço"_s.arg(line);
            }
            post += u'\n';
        }
        writePost(u"many.txt"_s, post);
        const Run run = runCheck({u"--links"_s, path});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.out, expected);
        QCOMPARE(run.exitCode, 1);
    }

    // Nothing printed and a 0: every address answers, or a server asks to
    // be asked later, which says nothing against its address.
    void nothingHeldAgainstThePost_data()
    {
        QTest::addColumn<QString>("post");
        QTest::newRow("every address answering")
            << u"[img]"_s + server.url(u"/fine.png"_s) + u"[/img]\n[url="_s + server.url(u"/page.html"_s) + u"]t[/url]"_s;
        // The 429 is neither printed nor counted, so the exit code stays 0.
        QTest::newRow("a server asking for time")
            << u"[img]"_s + server.url(u"/busy.png"_s) + u"[/img]\n[img]"_s + server.url(u"/fine.png"_s) + u"[/img]"_s;
    }

    void nothingHeldAgainstThePost()
    {
        QFETCH(QString, post);
        const Run run = runCheck({u"--links"_s, writePost(u"good.txt"_s, post)});
        QCOMPARE(run.out, QString());
        QCOMPARE(run.exitCode, 0);
    }

    void unreadableFileOrBadArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing file") << QStringList{u"--links"_s, u"missing.txt"_s} << u"missing.txt"_s;
        QTest::newRow("no file") << QStringList{u"--links"_s} << u"uso: rozevuz check --links ARQUIVO"_s;
        QTest::newRow("two files") << QStringList{u"--links"_s, u"a"_s, u"b"_s} << u"argumento inesperado: b"_s;
        // A device that never ends is refused for not being a regular file instead of being read.
        QTest::newRow("a device that never ends") << QStringList{u"--links"_s, u"/dev/zero"_s}
                                                  << u"não é um arquivo comum"_s;
    }

    void unreadableFileOrBadArguments()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const Run run = runCheck(args);
        // Exit code 2 comes with the message on stderr and nothing at all on stdout.
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QCOMPARE(run.out, QString());
    }
};

QTEST_GUILESS_MAIN(TestLinkCheckCommand)
#include "test_link_check_command.moc"
