// Which addresses a post holds, for the link check: the image and link tags,
// the lines of the Download blocks, http and https only. No network.
#include <QTest>

#include "core/text/memo_text.h"
#include "core/bbcode/post_addresses.h"
#include "core/text/text_codec.h"
#include "test_support.h"

using namespace Qt::StringLiterals;

namespace {

// "I:" image, "L:" link, "D:" download; a "!" after the letter marks a bad
// address, a "?" one of another kind than the web's.
QString describe(const PostAddress &a)
{
    const QChar role = a.role == AddressRole::Image ? u'I' : a.role == AddressRole::Link ? u'L' : u'D';
    return QString(role) + (a.otherScheme ? u"?:"_s : a.wellFormed ? u":"_s : u"!:"_s) + a.address;
}

// Keeps the order in which addressesInPost found them, so each row checks order as well as
// content.
QStringList describeAll(const QList<PostAddress> &found)
{
    QStringList out;
    for (const PostAddress &a : found)
        out.append(describe(a));
    return out;
}

} // namespace

class TestPostAddresses : public QObject
{
    Q_OBJECT

private slots:
    void addressesOfPost_data()
    {
        QTest::addColumn<QString>("post");
        QTest::addColumn<QStringList>("expected");

        // Each of img, poster, shot and shot2 yields an image entry in post order, and https
        // counts as web.
        QTest::newRow("each image tag") << u"[img]http://a/1.png[/img] [poster]http://a/2.jpg[/poster]\n"
                                           "[shot]https://a/3.jpg[/shot] [shot2]http://a/4.jpg[/shot2]"_s
                                        << QStringList{u"I:http://a/1.png"_s, u"I:http://a/2.jpg"_s,
                                                       u"I:https://a/3.jpg"_s, u"I:http://a/4.jpg"_s};
        // For a named link wrapped around an image, the link comes before the image inside it:
        // entries follow their order in the text.
        QTest::newRow("link tags, the named one around an image")
            << u"[url=http://t/1][img]http://p/1.jpg[/img][/url] [url]http://t/2[/url]"_s
            << QStringList{u"L:http://t/1"_s, u"I:http://p/1.jpg"_s, u"L:http://t/2"_s};
        // The quotes are not part of the address, so the slice check in addressesOfPost needs the
        // position to point inside them.
        QTest::newRow("a quoted named link") << u"[url=\"http://t/q\"]x[/url]"_s << QStringList{u"L:http://t/q"_s};
        // Tag names match in any case and the blanks around the address are trimmed. The position
        // and length must cover only the trimmed address.
        QTest::newRow("tags in any case, blanks around the address")
            << u"[IMG] http://a/b.png [/IMG]"_s << QStringList{u"I:http://a/b.png"_s};
        // Malformed addresses are still listed, with '!': scheme only, empty, no scheme, or a
        // blank inside.
        QTest::newRow("screenshot left at http://") << u"[shot2]http://[/shot2]"_s << QStringList{u"I!:http://"_s};
        QTest::newRow("empty image tag") << u"[img][/img]"_s << QStringList{u"I!:"_s};
        QTest::newRow("no scheme") << u"[poster]www.a.com/p.jpg[/poster]"_s
                                   << QStringList{u"I!:www.a.com/p.jpg"_s};
        QTest::newRow("a blank inside") << u"[shot]http://a/b c.jpg[/shot]"_s << QStringList{u"I!:http://a/b c.jpg"_s};
        // ed2k, magnet and ftp targets of url tags are dropped entirely. The next row shows that
        // file, data, javascript and mailto targets, and an ftp image, are listed with '?'.
        QTest::newRow("download links of another kind are left out")
            << u"[url=ed2k://|file|x|1|A|/]e[/url] [url]magnet:?xt=urn:x[/url] [url=ftp://a/b.rar]f[/url]"_s
            << QStringList{};
        QTest::newRow("addresses that nothing can check are listed")
            << u"[img]file:///etc/passwd[/img] [img]data:image/png;base64,AAAA[/img] [url=javascript:alert(1)]x[/url] "
               "[url=mailto:a@b.c]m[/url] [img]ftp://a/b.png[/img]"_s
            << QStringList{u"I?:file:///etc/passwd"_s, u"I?:data:image/png;base64,AAAA"_s, u"L?:javascript:alert(1)"_s,
                           u"L?:mailto:a@b.c"_s, u"I?:ftp://a/b.png"_s};
        // An img tag that is never closed, and a shot tag closed by shot2, yield nothing.
        QTest::newRow("a tag never closed, a closing tag of another kind")
            << u"[img]http://a/1.png\n[shot]http://a/2.png[/shot2]"_s << QStringList{};
        // Only lines inside the Download block count. The http and HTTPS addresses keep their
        // written case, the ed2k line is skipped, "(700 MB)" is not part of the address, and the
        // address after the block is not a download.
        QTest::newRow("download lines: http kept, ed2k left out, text around")
            << u"[tr][td2kv]Download[/td2kv][/tr][tr][td2col]\n"
               "Parte 1: http://f/1.rar (700 MB)\n"
               "ed2k://|file|x.avi|1|ABC|/\n"
               "HTTPS://f/2.rar\n"
               "[/td2col][/tr]\n"
               "http://after/the/block"_s
            << QStringList{u"D:http://f/1.rar"_s, u"D:HTTPS://f/2.rar"_s};
        // The block also ends at "[/td2col][/tr][/table]". A named url inside a download line is
        // reported as a link, the bare address beside it as a download, and the address after the
        // block is ignored.
        QTest::newRow("four-mode block end, a named link in a download line")
            << u"[tr][td2kv]Download[/td2kv][/tr][tr][td2col]\n"
               "[url=http://f/1]parte 1[/url] http://f/2\n"
               "[/td2col][/tr][/table]\n"
               "http://not/a/download"_s
            << QStringList{u"L:http://f/1"_s, u"D:http://f/2"_s};
        QTest::newRow("addresses in ordinary text are not the post's") << u"veja http://a/b no texto"_s
                                                                       << QStringList{};
    }

    // Besides the described list, each entry's position and length must slice exactly its address
    // out of the post. The list's click uses that span.
    void addressesOfPost()
    {
        QFETCH(QString, post);
        QFETCH(QStringList, expected);
        const QList<PostAddress> found = addressesInPost(post);
        QCOMPARE(describeAll(found), expected);
        // Each position and length point at the address in the post, for the list's click.
        for (const PostAddress &a : found)
            QCOMPARE(post.sliced(a.position, a.length), a.address);
    }

    // A whole movie post as the generator writes it.
    void addressesOfGeneratedMoviePost()
    {
        // The generated movie fixture is decoded and passed through memo::withLf before scanning.
        // The expected list is the group image, poster, four shots and two download parts.
        const QString post = memo::withLf(textcodec::decode(testsupport::readBytes(testsupport::dataPath(u"tbs_filmes/full.txt"_s))));
        QCOMPARE(describeAll(addressesInPost(post)),
                 (QStringList{u"I:http://img.example/grupo.png"_s, u"I:http://img.example/poster.jpg"_s,
                              u"I:http://img.example/s1.jpg"_s, u"I:http://img.example/s2.jpg"_s,
                              u"I:http://img.example/s3.jpg"_s, u"I:http://img.example/s4.jpg"_s,
                              u"D:http://files.example/parte1"_s, u"D:http://files.example/parte2"_s}));
    }

    // A web address needs an http or https scheme, a host and no blank; a port and a query are
    // accepted.
    void webAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("web");
        QTest::newRow("http") << u"http://a.example/x.png"_s << true;
        QTest::newRow("https with port and query") << u"https://a.example:8080/x?y=1"_s << true;
        QTest::newRow("scheme only") << u"http://"_s << false;
        QTest::newRow("no host") << u"http:///x.png"_s << false;
        QTest::newRow("ftp") << u"ftp://a.example/x"_s << false;
        QTest::newRow("no scheme") << u"a.example/x.png"_s << false;
        QTest::newRow("blank") << u"http://a.example/x y.png"_s << false;
        QTest::newRow("empty") << QString() << false;
    }

    void webAddress()
    {
        QFETCH(QString, address);
        QFETCH(bool, web);
        QCOMPARE(isWebAddress(address), web);
    }
};

QTEST_GUILESS_MAIN(TestPostAddresses)
#include "test_post_addresses.moc"
