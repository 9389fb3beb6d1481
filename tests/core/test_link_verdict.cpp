// How an answer from the network becomes the status the member reads.
#include <QTest>

#include "core/linkcheck/link_verdict.h"

// Registering ProbeOutcome as a metatype is what lets it be a QTest data column and be read back
// with QFETCH in judge().
Q_DECLARE_METATYPE(ProbeOutcome)

using namespace Qt::StringLiterals;

namespace {

ProbeOutcome answered(int status, const QByteArray &type, int redirects = 0)
{
    ProbeOutcome o;
    o.kind = ProbeOutcome::Kind::Answered;
    o.httpStatus = status;
    o.contentType = type;
    o.finalUrl = QUrl(u"http://final.example/x"_s);
    o.redirects = redirects;
    return o;
}

// Builds the outcome of a request that got no HTTP answer. errorText is always "Connection
// closed", yet only the "other" row expects it back as the detail; the timeout, refused and
// no-such-host rows expect their own detail text instead.
ProbeOutcome failedWith(ProbeOutcome::Kind kind)
{
    ProbeOutcome o;
    o.kind = kind;
    o.errorText = u"Connection closed"_s;
    return o;
}

} // namespace

class TestLinkVerdict : public QObject
{
    Q_OBJECT

private slots:
    void judge_data()
    {
        // status travels as an int, converted from LinkStatus in the row helper, and judge()
        // compares int(verdict.status) against it.
        QTest::addColumn<ProbeOutcome>("outcome");
        QTest::addColumn<bool>("expectsImage");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("detail");

        const auto row = [](const char *name, const ProbeOutcome &o, bool image, LinkStatus s, const QString &d) {
            QTest::newRow(name) << o << image << int(s) << d;
        };
        // A 200 or 206 with an image type is Ok, and so are octet-stream and an empty type where a
        // picture goes. The detail of an Ok answer is "HTTP " plus the status code.
        row("image", answered(200, "image/jpeg"), true, LinkStatus::Ok, u"HTTP 200"_s);
        row("partial answer of a ranged GET", answered(206, "image/png"), true, LinkStatus::Ok, u"HTTP 206"_s);
        row("picture sent as bytes", answered(200, "application/octet-stream"), true, LinkStatus::Ok, u"HTTP 200"_s);
        row("no type at all", answered(200, ""), true, LinkStatus::Ok, u"HTTP 200"_s);
        // The parameters after ';' are dropped from the detail: "text/html; charset=utf-8" reports
        // as "text/html".
        row("page where a picture goes", answered(200, "text/html; charset=utf-8"), true, LinkStatus::NotAnImage,
            u"text/html"_s);
        // The same page type is Ok when the address is a plain link (expectsImage false), so the
        // type only matters where a picture is expected.
        row("page behind a link", answered(200, "text/html"), false, LinkStatus::Ok, u"HTTP 200"_s);
        // Any redirect on an acceptable answer gives Moved, with the final address as detail; when
        // the redirect ends on a page where a picture goes, NotAnImage is reported instead of
        // Moved.
        row("redirected", answered(200, "image/png", 2), true, LinkStatus::Moved, u"http://final.example/x"_s);
        row("redirected to a page", answered(200, "text/html", 1), true, LinkStatus::NotAnImage, u"text/html"_s);
        // Two Content-Type lines, as Qt joins them: the last one counts.
        row("a page's type, then a picture's", answered(200, "text/html, image/png", 3), true, LinkStatus::Moved,
            u"http://final.example/x"_s);
        // With two joined types the last one decides; its quoted charset is dropped from the
        // detail just as an unquoted one is.
        row("a picture's type, then a page's", answered(200, "image/png, text/html; charset=\"utf-8\""), true,
            LinkStatus::NotAnImage, u"text/html"_s);
        // The comma sits inside quotes, so it does not split the value; the whole value is one
        // text/html type.
        row("a comma inside a parameter", answered(200, "text/html; charset=\"a,b\""), true, LinkStatus::NotAnImage,
            u"text/html"_s);
        // 404 and 410 give NotFound whether or not a picture is expected, and 403 gives Refused.
        row("404", answered(404, "text/html"), true, LinkStatus::NotFound, u"HTTP 404"_s);
        row("410", answered(410, "text/html"), false, LinkStatus::NotFound, u"HTTP 410"_s);
        row("403", answered(403, "text/html"), false, LinkStatus::Refused, u"HTTP 403"_s);
        // A 204 has no type to report, so the detail stays "HTTP 204". It is NotAnImage where a
        // picture goes but Ok behind a link.
        row("no content where a picture goes", answered(204, ""), true, LinkStatus::NotAnImage, u"HTTP 204"_s);
        row("no content behind a link", answered(204, ""), false, LinkStatus::Ok, u"HTTP 204"_s);
        // 429 gives RateLimited, which badStatuses() shows is not counted as a bad status.
        row("too many requests", answered(429, "text/html"), true, LinkStatus::RateLimited, u"HTTP 429"_s);
        row("500", answered(500, "text/html"), false, LinkStatus::Failed, u"HTTP 500"_s);
        // Failures without an answer: a timeout has an empty detail, refused and host-not-found
        // carry fixed Portuguese text, and only Kind::Failed passes errorText through.
        row("timed out", failedWith(ProbeOutcome::Kind::TimedOut), true, LinkStatus::TimedOut, QString());
        row("refused", failedWith(ProbeOutcome::Kind::ConnectionRefused), true, LinkStatus::Refused,
            u"conexão recusada"_s);
        row("no such host", failedWith(ProbeOutcome::Kind::HostNotFound), false, LinkStatus::NotFound,
            u"servidor não encontrado"_s);
        row("other", failedWith(ProbeOutcome::Kind::Failed), false, LinkStatus::Failed, u"Connection closed"_s);
    }

    void judge()
    {
        QFETCH(ProbeOutcome, outcome);
        QFETCH(bool, expectsImage);
        QFETCH(int, status);
        QFETCH(QString, detail);
        // judgeProbe sees only the outcome and the expectsImage flag; the URL being checked plays
        // no part in the verdict.
        const LinkVerdict verdict = judgeProbe(outcome, expectsImage);
        QCOMPARE(int(verdict.status), status);
        QCOMPARE(verdict.detail, detail);
    }

    void badStatuses()
    {
        // The statuses that are not bad are Ok, Moved, Unchecked and RateLimited; RateLimited's
        // caption presents it as not verified because of the server's limit.
        QVERIFY(!isBadStatus(LinkStatus::Ok));
        QVERIFY(!isBadStatus(LinkStatus::Moved));
        QVERIFY(!isBadStatus(LinkStatus::Unchecked));
        QVERIFY(!isBadStatus(LinkStatus::RateLimited));
        QCOMPARE(statusCaption(LinkStatus::RateLimited), u"Não verificado (limite do servidor)"_s);
        // Each of the seven remaining statuses must be bad. QVERIFY2 prints the status caption on
        // failure, so the message names the status as the member sees it.
        for (LinkStatus s : {LinkStatus::NotFound, LinkStatus::NotAnImage, LinkStatus::TimedOut, LinkStatus::Refused,
                             LinkStatus::BadAddress, LinkStatus::Unverifiable, LinkStatus::Failed})
            QVERIFY2(isBadStatus(s), qPrintable(statusCaption(s)));
    }
};

// Runs without a GUI application object; the .moc include provides the Q_OBJECT meta code for a
// class defined in this .cpp.
QTEST_GUILESS_MAIN(TestLinkVerdict)
#include "test_link_verdict.moc"
