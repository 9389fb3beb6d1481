// The lookups' and uploads' transport against two servers on 127.0.0.1: a
// key or a posted body never follows a redirect to another place, every
// request has one whole deadline, and a reply is cut off once it is too big.
#include <QBuffer>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <optional>

#include "core/linkcheck/link_prober_loader.h"
#include "core/lookup/http_transport.h"
#include "core/lookup/http_transport_loader.h"
#include "core/modules/module_loader.h"
#include "link_test_server.h"

using namespace Qt::StringLiterals;
using Failure = lookup::Reply::Failure;

// Needed so QTest::addColumn and QFETCH can carry Failure values in redirectsThatGoNowhereSaySo.
Q_DECLARE_METATYPE(Failure)

namespace {

constexpr QByteArrayView token = "Bearer secret-token-0123";

std::unique_ptr<lookup::HttpTransport> makeTransport()
{
    // Tells the loader which built file to open before loading it. Every test gets its transport
    // through this function in init.
    setModuleFileForTests(RunTimeModule::Network, QStringLiteral(ROZEVUZ_NETWORK_MODULE));
    const Result<CreateHttpTransportFunction> create = loadHttpTransportModule();
    // Without a transport no test here can run, so the whole run stops.
    if (!create)
        qFatal("no network module: %s", qPrintable(create.error()));
    return std::unique_ptr<lookup::HttpTransport>((*create)());
}

// Waits for the transport's answer; none within the wait is an empty optional.
std::optional<lookup::Reply> answerOf(const std::function<void(std::function<void(const lookup::Reply &)>)> &send,
                                      int waitMs = 8000)
{
    std::optional<lookup::Reply> answer;
    // The callback stores a copy of the reply. qWaitFor keeps this thread's event loop turning,
    // which both the transport and the local servers need to make progress.
    send([&answer](const lookup::Reply &reply) { answer = reply; });
    if (!QTest::qWaitFor([&] { return answer.has_value(); }, waitMs))
        qWarning("no answer within %d ms", waitMs);
    return answer;
}

lookup::Request keyedRequest(const QString &url)
{
    // carriesKey marks the request as holding a key; the transport refuses to follow such a
    // request's redirects to another place.
    return {.url = QUrl(url), .headers = {{"Authorization", token.toByteArray()}}, .carriesKey = true};
}

} // namespace

class TestHttpTransport : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test, so every test starts with new servers whose request logs are empty,
    // and with a new transport.
    void init()
    {
        home = std::make_unique<LinkTestServer>();
        elsewhere = std::make_unique<LinkTestServer>();
        QVERIFY(home->listen());
        QVERIFY(elsewhere->listen());
        home->add(u"/ok"_s, {.status = 200, .contentType = "application/json", .body = "{}"});
        elsewhere->add(u"/ok"_s, {.status = 200, .contentType = "application/json", .body = "{}"});
        transport = makeTransport();
    }

    void cleanup()
    {
        // The transport goes first, so it is gone before the servers it may still be talking to.
        transport.reset();
        home.reset();
        elsewhere.reset();
    }

    // The key stays home; an address with no key (a picture) follows.
    void aKeyNeverFollowsARedirectAway()
    {
        // elsewhere listens on another port, and its full URL counts as another place, not as
        // home.
        home->addRedirect(u"/away"_s, elsewhere->url(u"/ok"_s));
        const auto reply = answerOf([&](auto done) { transport->get(keyedRequest(home->url(u"/away"_s)), 5000, done); });
        QVERIFY(reply);
        QCOMPARE(reply->failure, Failure::KeptHome);
        QCOMPARE(reply->redirectedTo, QUrl(elsewhere->url(u"/ok"_s)));
        QVERIFY(elsewhere->requests.isEmpty());
        QVERIFY(reply->body.isEmpty());
    }

    void aKeyFollowsARedirectAtHome()
    {
        home->addRedirect(u"/moved"_s, u"/ok"_s);
        const auto reply = answerOf([&](auto done) { transport->get(keyedRequest(home->url(u"/moved"_s)), 5000, done); });
        QVERIFY(reply);
        QCOMPARE(reply->failure, Failure::None);
        QCOMPARE(reply->status, 200);
        QCOMPARE(home->requestedPaths(), (QStringList{u"/moved"_s, u"/ok"_s}));
        // The second hop stayed at home, so it still carried the key.
        QCOMPARE(home->requests.last().authorization, token.toByteArray());
    }

    void anAddressWithoutAKeyFollowsAway()
    {
        home->addRedirect(u"/away"_s, elsewhere->url(u"/ok"_s));
        // No carriesKey here, so the same redirect to elsewhere is followed.
        const lookup::Request request{.url = QUrl(home->url(u"/away"_s)), .headers = {}};
        const auto reply = answerOf([&](auto done) { transport->get(request, 5000, done); });
        QVERIFY(reply);
        QCOMPARE(reply->status, 200);
        QCOMPARE(elsewhere->requestedPaths(), QStringList{u"/ok"_s});
    }

    void aPostedBodyIsNotPostedAgainElsewhere_data()
    {
        QTest::addColumn<int>("status");
        // 307 and 308 keep the method and the body; 302 is listed as well, so no status code lets
        // a posted body leave home.
        QTest::newRow("307") << 307;
        QTest::newRow("308") << 308;
        QTest::newRow("302") << 302;
    }

    void aPostedBodyIsNotPostedAgainElsewhere()
    {
        QFETCH(int, status);
        home->add(u"/upload"_s, {.status = status, .contentType = "text/html", .body = "",
                                .location = elsewhere->url(u"/ok"_s).toLatin1()});
        const lookup::Request request{.url = QUrl(home->url(u"/upload"_s)), .headers = {}};
        const auto reply = answerOf([&](auto done) {
            auto body = std::make_unique<QBuffer>();
            body->setData("key=secret&image=picture");
            body->open(QIODevice::ReadOnly);
            transport->post(request, std::move(body), "application/x-www-form-urlencoded", 5000, done);
        });
        QVERIFY(reply);
        QCOMPARE(reply->failure, Failure::KeptHome);
        QVERIFY(elsewhere->requests.isEmpty());
        // The one request is the first POST: the body is neither sent elsewhere nor sent to home
        // again.
        QCOMPARE(home->requests.size(), 1);
    }

    // At home, a 307 posts the same body again, from its start.
    void aPostedBodyFollowsA307AtHome()
    {
        home->add(u"/upload"_s, {.status = 307, .contentType = "text/html", .body = "", .location = "/ok"});
        const QByteArray sent = "key=secret&image=picture";
        const auto reply = answerOf([&](auto done) {
            auto body = std::make_unique<QBuffer>();
            body->setData(sent);
            body->open(QIODevice::ReadOnly);
            transport->post({.url = QUrl(home->url(u"/upload"_s)), .headers = {}}, std::move(body),
                            "application/x-www-form-urlencoded", 5000, done);
        });
        QVERIFY(reply);
        QCOMPARE(reply->status, 200);
        QCOMPARE(home->requestedPaths(), (QStringList{u"/upload"_s, u"/ok"_s}));
        // The method stays POST and the body is the same bytes, so the transport sent it again
        // from its start rather than from where the first send ended.
        QCOMPARE(home->requests.last().method, "POST");
        QCOMPARE(home->requests.last().body, sent);
    }

    void redirectsThatGoNowhereSaySo_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<Failure>("failure");
        QTest::newRow("file") << u"file:///etc/passwd"_s << Failure::BadRedirect;
        QTest::newRow("javascript") << u"javascript:alert(1)"_s << Failure::BadRedirect;
        QTest::newRow("endless") << u"endless"_s << Failure::TooManyRedirects;
    }

    void redirectsThatGoNowhereSaySo()
    {
        QFETCH(QString, location);
        QFETCH(Failure, failure);
        const auto redirect = [](const QString &to) {
            return LinkTestServer::Route{.status = 302, .contentType = "text/html", .body = "moved",
                                         .location = to.toLatin1()};
        };
        // Endless: each address sends the request on to a new one.
        const bool loop = location == u"endless";
        home->add(u"/loop"_s, redirect(loop ? u"/loop/1"_s : location));
        // /loop and /loop/1 to /loop/30 all redirect, and /loop/31 has no route, so
        // TooManyRedirects is expected only if the transport gives up within that chain.
        for (int hop = 1; hop <= 30; ++hop)
            home->add(u"/loop/%1"_s.arg(hop), redirect(u"/loop/%1"_s.arg(hop + 1)));
        const lookup::Request request{.url = QUrl(home->url(u"/loop"_s)), .headers = {}};
        const auto reply = answerOf([&](auto done) { transport->get(request, 5000, done); });
        QVERIFY(reply);
        QVERIFY2(reply->failure == failure, qPrintable(u"status %1, %2 requests"_s.arg(reply->status).arg(home->requests.size())));
        // A reply cut off by a redirect failure reports status 0, not the 302 that caused it.
        QCOMPARE(reply->status, 0);
        if (!loop)
            QCOMPARE(reply->redirectedTo.scheme(), QUrl(location).scheme());
        // transportProblem turns the reply into the text a user reads. It must name the loop
        // ("ciclo") or the refused scheme and must not mention the 302.
        const QString said = lookup::transportProblem(*reply, 5000);
        QVERIFY2(!said.contains(u"302"_s), qPrintable(said));
        QVERIFY2(said.contains(loop ? u"ciclo"_s : QUrl(location).scheme()), qPrintable(said));
    }

    // A byte every 200 ms would take 20 s; the deadline is the whole
    // exchange's, not the time between two bytes.
    void aDrippingBodyMeetsTheDeadline()
    {
        // 100 bytes at 200 ms each would take 20 s. With a 1000 ms deadline the reply must fail
        // long before that, and well within the 6000 ms wait.
        home->add(u"/drip"_s, {.status = 200, .contentType = "application/json", .body = QByteArray(100, ' '),
                              .dripMs = 200});
        const lookup::Request request{.url = QUrl(home->url(u"/drip"_s)), .headers = {}};
        const auto reply = answerOf([&](auto done) { transport->get(request, 1000, done); }, 6000);
        QVERIFY2(reply, "the dripping reply was never given up");
        QCOMPARE(reply->failure, Failure::TimedOut);
        // hungUp counts connections the transport closed, and fewer than 100 bytes streamed shows
        // the exchange was cut short.
        QTRY_COMPARE(home->hungUp, 1);
        QVERIFY(home->streamed < 100);
    }

    void cancelHangsUpAtOnce()
    {
        home->add(u"/drip"_s, {.status = 200, .contentType = "application/json", .body = QByteArray(100, ' '),
                              .dripMs = 100});
        bool answered = false;
        // The 60 s deadline means only cancel() can end this exchange within the test.
        transport->get({.url = QUrl(home->url(u"/drip"_s)), .headers = {}}, 60'000,
                       [&answered](const lookup::Reply &) { answered = true; });
        // Waits until bytes are flowing, so the cancel hits an exchange that is in progress.
        QTRY_VERIFY(home->streamed > 0);
        transport->cancel();
        QTRY_COMPARE(home->hungUp, 1);
        // A cancelled request never calls its callback.
        QVERIFY(!answered);
    }

    // Refused on its length, and, without one, while it arrives.
    void aReplyOverItsLimitIsCutOff_data()
    {
        QTest::addColumn<bool>("saysItsLength");
        QTest::newRow("length given") << true;
        QTest::newRow("no length") << false;
    }

    void aReplyOverItsLimitIsCutOff()
    {
        QFETCH(bool, saysItsLength);
        // limit is 1 MiB (1,048,576 bytes) and sent is 256 MiB (268,435,456 bytes).
        constexpr qint64 limit = 1 << 20;
        constexpr qint64 sent = 256 << 20;
        // With a length, the 2 MiB body states it up front and can be refused on that; without
        // one, bytes are streamed and the limit has to be caught while they arrive.
        if (saysItsLength)
            home->add(u"/big"_s, {.status = 200, .contentType = "application/json", .body = QByteArray(2 * limit, 'x')});
        else
            home->add(u"/big"_s, {.status = 200, .contentType = "application/json", .body = {}, .streamBytes = sent});
        const lookup::Request request{.url = QUrl(home->url(u"/big"_s)), .headers = {}, .maxReplyBytes = limit};
        const auto reply = answerOf([&](auto done) { transport->get(request, 30'000, done); }, 30'000);
        QVERIFY(reply);
        QCOMPARE(reply->failure, Failure::TooLarge);
        QVERIFY(reply->body.isEmpty());
        if (!saysItsLength) {
#ifdef Q_OS_WIN
            // Wine's sockets do not tell the local server that the transport
            // hung up; the failure and the empty body above still hold there.
            QSKIP("under Wine the local server is not told of the hang-up");
#endif
            QTRY_COMPARE(home->hungUp, 1);
            // sent / 4 is 64 MiB: the transport must hang up long before the stream ends, not
            // after reading all of it.
            QVERIFY2(home->streamed < sent / 4, qPrintable(QString::number(home->streamed)));
        }
    }

    void aReplyWithinItsLimitIsWhole()
    {
        // A reply of exactly maxReplyBytes (300,000 bytes) must arrive whole, so the limit itself
        // is allowed.
        home->add(u"/stream"_s, {.status = 200, .contentType = "application/json", .body = {}, .streamBytes = 300'000});
        const lookup::Request request{.url = QUrl(home->url(u"/stream"_s)), .headers = {}, .maxReplyBytes = 300'000};
        const auto reply = answerOf([&](auto done) { transport->get(request, 10'000, done); });
        QVERIFY(reply);
        QCOMPARE(reply->failure, Failure::None);
        QCOMPARE(reply->body, QByteArray(300'000, 'x'));
    }

private:
    std::unique_ptr<LinkTestServer> home;      // the service's own address
    std::unique_ptr<LinkTestServer> elsewhere; // another port: another place
    // Created in init after both servers are listening, and destroyed first in cleanup.
    std::unique_ptr<lookup::HttpTransport> transport;
};

QTEST_GUILESS_MAIN(TestHttpTransport)
#include "test_http_transport.moc"
