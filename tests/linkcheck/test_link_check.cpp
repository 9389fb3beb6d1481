// The link check end to end, through the real module, against a web server
// on 127.0.0.1: each kind of answer, the fall-back from HEAD to a ranged GET,
// the timeout, a refused connection, the limit of requests at once and
// cancelling part-way.
#include <QSignalSpy>
#include <QTest>

#include "core/linkcheck/link_check.h"
#include "core/linkcheck/link_prober_loader.h"
#include "core/modules/module_loader.h"
#include "link_test_server.h"

using namespace Qt::StringLiterals;

class TestLinkCheck : public QObject
{
    Q_OBJECT

private:
    LinkTestServer server;

    // Runs a whole check of `post` and waits for its end.
    bool runCheck(LinkCheck &check, const QString &post)
    {
        QSignalSpy finished(&check, &LinkCheck::finished);
        QString error;
        if (!check.start(post, &error)) {
            qWarning("%s", qPrintable(error));
            return false;
        }
        return finished.wait(20'000) && finished.first().first().toBool() == false;
    }

private slots:
    void initTestCase()
    {
        setModuleFileForTests(RunTimeModule::Network, QStringLiteral(ROZEVUZ_NETWORK_MODULE));
        QVERIFY(server.listen());
        server.addImage(u"/fine.png"_s);
        server.addPage(u"/page.html"_s);
        server.addRedirect(u"/r1"_s, server.url(u"/r2"_s));
        server.addRedirect(u"/r2"_s, u"/r3"_s); // a relative Location
        server.addRedirect(u"/r3"_s, server.url(u"/fine.png"_s));
        server.addRedirect(u"/loop"_s, u"/loop"_s);
        server.addRedirect(u"/to-file"_s, u"file:///etc/passwd"_s);
        server.add(u"/no-head.png"_s, {.refusesHead = true});
        server.addRedirect(u"/to-closed"_s, u"http://127.0.0.1:%1/x.png"_s.arg(LinkTestServer::closedPort()));
        server.add(u"/silent.png"_s, {.silent = true});
        for (int i = 0; i < 10; ++i)
            server.add(u"/silent%1.png"_s.arg(i), {.silent = true});
        addServersAsBrowsersMeetThem();
    }

    // Answers a browser takes in its stride, each beside what `curl -sL`
    // (which asks with GET, as a browser does) says of it.
    void addServersAsBrowsersMeetThem()
    {
        // HEAD never answers; `curl -sL -o /dev/null -w '%{http_code}'` says 200.
        server.add(u"/head-hangs.png"_s, {});
        // HEAD refused, and a range refused with 416: `curl -sL -r 0-0 -w '%{http_code}'`
        // says 416, `curl -sL -w '%{http_code} %{content_type}'` says "200 image/png".
        server.add(u"/no-ranges.png"_s, {.refusesHead = true});
        // `curl -sL -w '%{http_code} %{size_download}'` says "204 0": nothing to show.
        server.add(u"/no-content.gif"_s, {.status = 204, .contentType = "image/gif", .body = ""});
        // `curl -sL -w '%{http_code}'` says 429: the server asks to be asked less often.
        server.add(u"/limited.png"_s, {.status = 429, .contentType = "text/html", .body = "slow down"});
        // Two Content-Type lines, a page's then a picture's; `curl -s -o /dev/null
        // -w '%{content_type}'` reads the last one, "image/png".
        server.add(u"/two-types.png"_s, {.contentType = "text/html", .extraHeaders = "Content-Type: image/png\r\n"});
        server.answerer = [](const LinkTestServer::Request &request) -> std::optional<LinkTestServer::Route> {
            if (request.path == u"/head-hangs.png"_s && request.method == "HEAD")
                return LinkTestServer::Route{.silent = true};
            if (request.path == u"/no-ranges.png"_s && !request.range.isEmpty())
                return LinkTestServer::Route{.status = 416, .contentType = "text/html", .body = ""};
            return std::nullopt;
        };
    }

    void init() { server.requests.clear(); }

    void statusOfOneAddress_data()
    {
        QTest::addColumn<QString>("post");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("detail");
        // Each row's own deadline: long for an answer that comes (a redirect
        // chain is four round trips, and a loaded machine is slow), short only
        // where the wait for one that never comes is the point.
        QTest::addColumn<int>("timeoutMs");
        const int answers = 10'000;
        const int neverAnswers = 400;
        const QString port = QString::number(server.port());
        const QString root = u"http://127.0.0.1:"_s + port;
        QTest::newRow("an image that is fine") << u"[img]"_s + root + u"/fine.png[/img]"_s << int(LinkStatus::Ok)
                                               << u"HTTP 200"_s << answers;
        QTest::newRow("a 404") << u"[poster]"_s + root + u"/gone.png[/poster]"_s << int(LinkStatus::NotFound)
                               << u"HTTP 404"_s << answers;
        QTest::newRow("a redirect chain") << u"[shot]"_s + root + u"/r1[/shot]"_s << int(LinkStatus::Moved)
                                          << root + u"/fine.png"_s << answers;
        // Ten hops followed, the eleventh refused, as Qt's own limit says it.
        QTest::newRow("a redirect loop") << u"[img]"_s + root + u"/loop[/img]"_s << int(LinkStatus::Failed)
                                         << u"Too many redirects"_s << answers;
        QTest::newRow("a redirect off the web") << u"[img]"_s + root + u"/to-file[/img]"_s << int(LinkStatus::Failed)
                                                << u"Unsupported redirect"_s << answers;
        QTest::newRow("a server that refuses HEAD") << u"[shot2]"_s + root + u"/no-head.png[/shot2]"_s
                                                    << int(LinkStatus::Ok) << u"HTTP 206"_s << answers;
        QTest::newRow("a page where an image is expected")
            << u"[img]"_s + root + u"/page.html[/img]"_s << int(LinkStatus::NotAnImage) << u"text/html"_s << answers;
        QTest::newRow("a page behind a link") << u"[url="_s + root + u"/page.html]x[/url]"_s << int(LinkStatus::Ok)
                                              << u"HTTP 200"_s << answers;
        QTest::newRow("a server that never answers") << u"[img]"_s + root + u"/silent.png[/img]"_s
                                                     << int(LinkStatus::TimedOut) << QString() << neverAnswers;
        QTest::newRow("a HEAD that never answers, a GET that does")
            << u"[img]"_s + root + u"/head-hangs.png[/img]"_s << int(LinkStatus::Ok) << u"HTTP 206"_s << 3000;
        QTest::newRow("a range answered 416")
            << u"[img]"_s + root + u"/no-ranges.png[/img]"_s << int(LinkStatus::Ok) << u"HTTP 200"_s << answers;
        QTest::newRow("no content where a picture goes")
            << u"[img]"_s + root + u"/no-content.gif[/img]"_s << int(LinkStatus::NotAnImage) << u"HTTP 204"_s << answers;
        QTest::newRow("two types, the last a picture's")
            << u"[img]"_s + root + u"/two-types.png[/img]"_s << int(LinkStatus::Ok) << u"HTTP 200"_s << answers;
        QTest::newRow("too many requests")
            << u"[img]"_s + root + u"/limited.png[/img]"_s << int(LinkStatus::RateLimited) << u"HTTP 429"_s << answers;
        QTest::newRow("a refused connection")
            << u"[img]http://127.0.0.1:%1/x.png[/img]"_s.arg(LinkTestServer::closedPort()) << int(LinkStatus::Refused)
            << u"conexão recusada"_s << answers;
        QTest::newRow("a bad address, asked of no one") << u"[shot2]http://[/shot2]"_s << int(LinkStatus::BadAddress)
                                                        << QString() << answers;
        QTest::newRow("a redirect to a refused port") << u"[img]"_s + root + u"/to-closed[/img]"_s
                                                      << int(LinkStatus::Refused) << u"conexão recusada"_s << answers;
        QTest::newRow("an image from a local file") << u"[img]file:///etc/passwd[/img]"_s
                                                    << int(LinkStatus::Unverifiable) << QString() << answers;
        QTest::newRow("an image written as data") << u"[img]data:image/png;base64,AAAA[/img]"_s
                                                  << int(LinkStatus::Unverifiable) << QString() << answers;
        QTest::newRow("a javascript link") << u"[url=javascript:alert(1)]x[/url]"_s
                                           << int(LinkStatus::Unverifiable) << QString() << answers;
    }

    void statusOfOneAddress()
    {
        QFETCH(QString, post);
        QFETCH(int, status);
        QFETCH(QString, detail);
        QFETCH(int, timeoutMs);
        LinkCheck check;
        check.setLimits({.parallel = 6, .timeoutMs = timeoutMs, .maxRedirects = 10});
        QVERIFY(runCheck(check, post));
        QCOMPARE(check.entries().size(), 1);
        const LinkVerdict &verdict = check.entries().first().verdict;
        QCOMPARE(statusCaption(LinkStatus(verdict.status)), statusCaption(LinkStatus(status)));
        QCOMPARE(int(verdict.status), status);
        QCOMPARE(verdict.detail, detail);
        QCOMPARE(check.doneCount(), 1);
    }

    // HEAD first; the ranged GET only where HEAD is refused, and only the
    // first byte asked for.
    void headThenRangedGet()
    {
        LinkCheck check;
        QVERIFY(runCheck(check, u"[img]"_s + server.url(u"/no-head.png"_s) + u"[/img] [img]"_s
                                    + server.url(u"/fine.png"_s) + u"[/img]"_s));
        QStringList seen;
        for (const LinkTestServer::Request &r : std::as_const(server.requests))
            seen.append(QString::fromLatin1(r.method) + u' ' + r.path + u' ' + QString::fromLatin1(r.range));
        seen.sort();
        QCOMPARE(seen, (QStringList{u"GET /no-head.png bytes=0-0"_s, u"HEAD /fine.png "_s, u"HEAD /no-head.png "_s}));
    }

    // An address written twice is asked about once and judged for each place.
    void repeatedAddressAskedOnce()
    {
        LinkCheck check;
        const QString fine = server.url(u"/fine.png"_s);
        QVERIFY(runCheck(check, u"[img]"_s + fine + u"[/img]\n[url]"_s + fine + u"[/url]"_s));
        QCOMPARE(server.requests.size(), 1);
        QCOMPARE(check.entries().size(), 2);
        QCOMPARE(int(check.entries().at(0).verdict.status), int(LinkStatus::Ok));
        QCOMPARE(int(check.entries().at(1).verdict.status), int(LinkStatus::Ok));
    }

    // Two fine addresses then ten that never answer: six requests at a time,
    // and cancelling stops them all and asks nothing more.
    void cancelPartWay()
    {
        LinkCheck check;
        check.setLimits({.parallel = 6, .timeoutMs = 60'000, .maxRedirects = 10});
        QString post = u"[img]"_s + server.url(u"/fine.png"_s) + u"[/img]\n[url]"_s + server.url(u"/page.html"_s)
                       + u"[/url]\n"_s;
        for (int i = 0; i < 10; ++i)
            post += u"[shot]"_s + server.url(u"/silent%1.png"_s.arg(i)) + u"[/shot]\n"_s;
        QSignalSpy progressed(&check, &LinkCheck::progressed);
        QSignalSpy finished(&check, &LinkCheck::finished);
        QString error;
        QVERIFY2(check.start(post, &error), qPrintable(error));
        QTRY_COMPARE(check.doneCount(), 2);
        // The two answered slots went to the next two silent addresses.
        QTRY_COMPARE(server.requests.size(), 8);
        QTest::qWait(200);
        QCOMPARE(server.requests.size(), 8);
        QVERIFY(check.isRunning());
        QCOMPARE(progressed.last().at(0).toLongLong(), 2);
        QCOMPARE(progressed.last().at(1).toLongLong(), 12);

        check.cancel();
        QVERIFY(!check.isRunning());
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toBool(), true);
        for (qsizetype i = 2; i < check.entries().size(); ++i)
            QCOMPARE(int(check.entries().at(i).verdict.status), int(LinkStatus::Unchecked));
        // The open connections are dropped and no request follows.
        QTRY_VERIFY(std::all_of(server.held.cbegin(), server.held.cend(), [](const QPointer<QTcpSocket> &s) {
            return !s || s->state() == QAbstractSocket::UnconnectedState;
        }));
        QTest::qWait(200);
        QCOMPARE(server.requests.size(), 8);
        QCOMPARE(finished.size(), 1);
    }

    void postWithoutAddressesFinishesAtOnce()
    {
        LinkCheck check;
        QVERIFY(runCheck(check, u"[b]nada[/b]"_s));
        QVERIFY(check.entries().isEmpty());
        QVERIFY(server.requests.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLinkCheck)
#include "test_link_check.moc"
