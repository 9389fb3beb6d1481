// Albums from MusicBrainz and their covers from the Cover Art Archive,
// against a server on 127.0.0.1 answering with the recorded replies in
// tests/data/musicbrainz and tests/data/coverart.
#include <QElapsedTimer>
#include <QJsonObject>
#include <QUrlQuery>

#include "core/post/forum.h"
#include "core/lookup/musicbrainz.h"
#include "lookup_fixture.h"

using namespace Qt::StringLiterals;

namespace {

// Release ids used both in the routes and in the rows. idsOf compares only their first 8
// characters.
const QString clube = u"11111111-1111-4111-8111-111111111111"_s;
// This release has no cover route, so the cover step meets the archive's 404.
const QString acustico = u"55555555-5555-4555-8555-555555555555"_s;

// Both services on one server: the music database at /ws/2, the covers at /caa.
struct MusicServer : RecordedService
{
    // Started in the constructor, so each arrival time counts from the server's creation.
    QElapsedTimer clock;
    // Appended by the answerer for every request, the cover requests included.
    QList<QPair<QString, qint64>> arrivals; // path, ms since the server started

    MusicServer()
        : RecordedService(u"musicbrainz"_s, u"/ws/2"_s)
    {
        clock.start();
        // Records each request's path and time and returns no route of its own. The routes added
        // below still serve the replies.
        server.answerer = [this](const LinkTestServer::Request &request) -> std::optional<LinkTestServer::Route> {
            arrivals.append({request.path, clock.elapsed()});
            return std::nullopt;
        };
        // These add calls register recorded music-database replies under /ws/2; the cover route
        // below is added straight on the server under /caa.
        add(u"/release/"_s + clube, u"release_11111111.json"_s);
        add(u"/release/"_s + acustico, u"release_55555555.json"_s);
        add(u"/artist/aaaaaaaa-0000-4000-8000-000000000001"_s, u"artist_milton.json"_s);
        add(u"/artist/bbbbbbbb-0000-4000-8000-000000000001"_s, u"artist_titas.json"_s);
        server.add(u"/caa/release/"_s + clube + u'/', jsonRouteIn(u"coverart"_s, u"release_11111111.json"_s));
        // No cover for the other: the archive's 404.
    }

    lookup::SourceSettings settings() const
    {
        // No key; the music database at /ws/2 and the covers at /caa, both on the same local
        // server.
        return {.key = {}, .base = QUrl(base()), .imageBase = QUrl(server.url(u"/caa"_s))};
    }

    // Keeps only music-database arrivals, so cover requests do not count toward the spacing check.
    QList<qint64> musicArrivals() const
    {
        QList<qint64> out;
        for (const auto &[path, ms] : arrivals) {
            if (path.startsWith(u"/ws/2"_s))
                out.append(ms);
        }
        return out;
    }
};

// The first 8 characters of each candidate's id, in result order.
QStringList idsOf(const QList<lookup::Candidate> &candidates)
{
    QStringList out;
    for (const lookup::Candidate &c : candidates)
        out.append(c.id.left(8));
    return out;
}

// A candidate with only its id set, which is all these fetch tests provide.
lookup::Candidate release(const QString &id)
{
    return {.id = id, .title = {}, .originalTitle = {}, .year = {}, .thumbnail = {}};
}

} // namespace

class TestMusicBrainz : public QObject
{
    Q_OBJECT

private slots:
    void parsesQueries_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("album");
        QTest::addColumn<QString>("releaseId");
        // " - " separates artist from album. Without it the whole text is the album, and a release
        // address or "mbid:" prefix yields just the id.
        QTest::newRow("artist and album") << u"Milton Nascimento - Clube da Esquina"_s << u"Milton Nascimento"_s
                                          << u"Clube da Esquina"_s << QString();
        QTest::newRow("album alone") << u"Acústico MTV"_s << QString() << u"Acústico MTV"_s << QString();
        QTest::newRow("a release address") << u"https://musicbrainz.org/release/11111111-1111-4111-8111-111111111111"_s
                                           << QString() << QString() << clube;
        // The upper-cased id still equals the lower-case `clube`, so parseQuery lower-cases the id
        // it extracts.
        QTest::newRow("a listed id, upper case") << u"mbid:11111111-1111-4111-8111-111111111111"_s.toUpper()
                                                 << QString() << QString() << clube;
    }

    void parsesQueries()
    {
        QFETCH(QString, typed);
        QFETCH(QString, artist);
        QFETCH(QString, album);
        QFETCH(QString, releaseId);
        const lookup::musicbrainz::Query query = lookup::musicbrainz::parseQuery(typed);
        QCOMPARE(query.artist, artist);
        QCOMPARE(query.album, album);
        QCOMPARE(query.releaseId, releaseId);
    }

    // The official release first, the earliest, the one with more tracks.
    void searches_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("sentQuery");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<int>("certain");
        QTest::newRow("accented artist, several releases of one album")
            << u"Milton Nascimento - Clube da Esquina"_s << u"search_clube.json"_s
            << u"release:\"Clube da Esquina\" AND artist:\"Milton Nascimento\""_s
            << QStringList{u"11111111"_s, u"44444444"_s, u"22222222"_s, u"33333333"_s} << 0;
        QTest::newRow("one title, two artists") << u"Acústico MTV"_s << u"search_acustico.json"_s
                                                << u"release:\"Acústico MTV\""_s
                                                << QStringList{u"55555555"_s, u"66666666"_s} << -1;
        QTest::newRow("no match") << u"Ninguém - Nada"_s << u"search_empty.json"_s
                                  << u"release:\"Nada\" AND artist:\"Ninguém\""_s << QStringList{} << -1;
    }

    void searches()
    {
        QFETCH(QString, typed);
        QFETCH(QString, reply);
        QFETCH(QString, sentQuery);
        QFETCH(QStringList, ids);
        QFETCH(int, certain);
        MusicServer music;
        // Every search for a release is answered with this row's recorded reply.
        music.add(u"/release/"_s, reply);
        lookup::Session session(lookup::musicbrainz::source(), music.settings());
        session.search(typed, {});
        const SessionAnswer answer = waitForAnswer(session);
        // The last request's query string is decoded to check the exact search expression sent.
        const QUrlQuery sent(QUrl(music.server.requests.last().path).query());
        QCOMPARE(sent.queryItemValue(u"query"_s, QUrl::FullyDecoded), sentQuery);
        QCOMPARE(sent.queryItemValue(u"fmt"_s), u"json"_s);
        // The expected order puts the official release first, then the earliest, then the one with
        // more tracks.
        QCOMPARE(idsOf(answer.candidates), ids);
        // No candidates comes back as a NothingFound failure, not as an empty success.
        if (ids.isEmpty()) {
            QVERIFY(answer.failure);
            QCOMPARE(answer.failure->kind, lookup::Failure::Kind::NothingFound);
            return;
        }
        // certainMatch gives the index of the sure match: 0 for the single album, and -1 when two
        // artists share a title.
        QCOMPARE(lookup::musicbrainz::source().certainMatch(typed, answer.candidates), certain);
    }

    // Each disc numbered 01, 02... by the track's place on it, whatever the
    // sleeve prints (a vinyl's "A1", "C1").
    void trackLines_data()
    {
        QTest::addColumn<int>("disc");
        QTest::addColumn<int>("discs");
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("line");
        // Length 226000 ms is 226 s, shown as 3:46. The number is taken from the place on the
        // disc: "B2" at position 6 becomes "06.", and a second disc of two is prefixed "2-".
        QTest::newRow("a compact disc") << 1 << 1 << u"3"_s << 3 << u"03. Faixa (3:46)"_s;
        QTest::newRow("past nine") << 1 << 1 << u"12"_s << 12 << u"12. Faixa (3:46)"_s;
        QTest::newRow("a vinyl's side A") << 1 << 1 << u"A1"_s << 1 << u"01. Faixa (3:46)"_s;
        QTest::newRow("a vinyl's side B") << 1 << 1 << u"B2"_s << 6 << u"06. Faixa (3:46)"_s;
        QTest::newRow("a double vinyl, first disc") << 1 << 2 << u"A1"_s << 1 << u"1-01. Faixa (3:46)"_s;
        QTest::newRow("a double vinyl, side C") << 2 << 2 << u"C1"_s << 1 << u"2-01. Faixa (3:46)"_s;
        QTest::newRow("no place given") << 1 << 1 << u"7"_s << 0 << u"07. Faixa (3:46)"_s;
    }

    void trackLines()
    {
        QFETCH(int, disc);
        QFETCH(int, discs);
        QFETCH(QString, number);
        QFETCH(int, position);
        QFETCH(QString, line);
        QJsonObject track{{u"number"_s, number}, {u"title"_s, u"Faixa"_s}, {u"length"_s, 226000}};
        // Without a position, the row "no place given" falls back to the sleeve number "7",
        // printed "07.".
        if (position > 0)
            track.insert(u"position"_s, position);
        QCOMPARE(lookup::musicbrainz::trackLine(disc, discs, track), line);
    }

    // An album of two discs: the disc first on every line; the cover at
    // 500 px; the artist's site and the genres from the artist's page.
    void fetchesAnAlbumOfTwoDiscs()
    {
        MusicServer music;
        lookup::Session session(lookup::musicbrainz::source(), music.settings());
        session.fetch(release(clube), {});
        // Allows 10 s, since the release, artist and cover requests wait out the spacing between
        // them.
        const SessionAnswer answer = waitForAnswer(session, 10000);
        QVERIFY(answer.fetched);
        const lookup::Fetched &album = *answer.fetched;
        QCOMPARE(album.value(u"artist"_s), u"Milton Nascimento & Lô Borges"_s);
        QCOMPARE(album.value(u"album"_s), u"Clube da Esquina"_s);
        // The last track has no length in the recorded reply, so its line has none.
        QCOMPARE(album.value(u"tracks"_s), u"1-01. Tudo o que você podia ser (2:56)\n1-02. Cais (3:46)\n"
                                           "2-01. Trem de doido (3:35)\n2-02. Nada será como antes"_s);
        // The cover address comes from the archive's listing and points at the public archive, not
        // the local server.
        QCOMPARE(album.value(u"cover"_s), u"https://coverartarchive.org/release/"_s + clube + u"/1-500.jpg"_s);
        QCOMPARE(album.value(u"label"_s), u"EMI-Odeon"_s);
        QCOMPARE(album.value(u"year"_s), u"1972"_s);
        QCOMPARE(album.value(u"site"_s), u"https://www.miltonnascimento.com.br/"_s);
        // Only the first genre from the artist's page is compared.
        QCOMPARE(album.value(u"genres"_s).split(u'\n').first(), u"mpb"_s);
        // A fetch where every step succeeded carries no notes.
        QVERIFY(album.notes.isEmpty());
    }

    // A release without cover art, or a cover step that fails in any way:
    // everything else, and a note.
    void aMissingCoverLeavesTheRest_data()
    {
        QTest::addColumn<QString>("cover"); // what the archive does
        QTest::newRow("no cover art (404)") << u"404"_s;
        QTest::newRow("a server error") << u"500"_s;
        QTest::newRow("not the listing") << u"page"_s;
        QTest::newRow("no answer in time") << u"silent"_s;
    }

    void aMissingCoverLeavesTheRest()
    {
        QFETCH(QString, cover);
        MusicServer music;
        const QString coverPath = u"/caa/release/"_s + acustico + u'/';
        // The 404 row adds no route. The other rows add a 500, an HTML page in place of the
        // listing, or a route that never answers.
        if (cover == u"500")
            music.server.add(coverPath, {.status = 500, .contentType = "text/plain", .body = "erro"});
        if (cover == u"page")
            music.server.add(coverPath, {.status = 200, .contentType = "text/html", .body = "<html>manutenção</html>"});
        if (cover == u"silent")
            music.server.add(coverPath, {.silent = true});
        lookup::Session session(lookup::musicbrainz::source(), music.settings());
        // A 1.5 s timeout ends the silent row well inside the 10 s wait.
        session.setTimeoutMs(1500);
        session.fetch(release(acustico), {});
        const SessionAnswer answer = waitForAnswer(session, 10000);
        QVERIFY(answer.fetched);
        QCOMPARE(answer.fetched->value(u"cover"_s), QString());
        // Tracks are still filled even though the cover step failed.
        QCOMPARE(answer.fetched->value(u"tracks"_s), u"01. Comida (4:23)\n02. Go Back (1:00)"_s);
        QCOMPARE(answer.fetched->value(u"label"_s), QString());
        // Exactly one note, for the cover, and nothing else is lost.
        QCOMPARE(answer.fetched->notes.size(), 1);
    }

    // Every request names the program and a contact; the music database
    // never gets two requests less than a second apart: a search and the
    // fetch right after it wait their turns rather than fail.
    void requestsAreSpacedAndNamed()
    {
        MusicServer music;
        music.add(u"/release/"_s, u"search_clube.json"_s);
        lookup::Session session(lookup::musicbrainz::source(), music.settings());
        session.search(u"Milton Nascimento - Clube da Esquina"_s, {});
        const SessionAnswer found = waitForAnswer(session, 10000);
        QCOMPARE(found.candidates.size(), 4);
        // The fetch makes the release and artist requests to the music database, then the cover
        // request to the archive.
        session.fetch(found.candidates.first(), {}); // the release, the artist, then the cover
        const SessionAnswer fetched = waitForAnswer(session, 10000);
        QVERIFY(fetched.fetched);

        const QList<qint64> times = music.musicArrivals();
        // Three music-database requests: the search, the release and the artist. With the cover,
        // four requests in all.
        QCOMPARE(times.size(), 3);
        for (qsizetype i = 1; i < times.size(); ++i)
            QVERIFY2(times.at(i) - times.at(i - 1) >= lookup::musicbrainz::requestSpacingMs,
                     qPrintable(u"%1 ms apart"_s.arg(times.at(i) - times.at(i - 1))));
        QCOMPARE(music.server.requests.size(), 4);
        for (const LinkTestServer::Request &request : music.server.requests) {
            // Every request, the cover one included, names the program at the start of its user
            // agent and the forum's address in parentheses at the end.
            QVERIFY2(request.userAgent.startsWith("RozevuzIdArurora/"), request.userAgent.constData());
            QVERIFY2(request.userAgent.endsWith(QByteArray(" ( " + forum::baseAddress.toUtf8() + " )")),
                     request.userAgent.constData());
        }
    }
};

QTEST_GUILESS_MAIN(TestMusicBrainz)
#include "test_musicbrainz.moc"
