// Books from Google Books, against a server on 127.0.0.1 answering with the
// recorded replies in tests/data/googlebooks.
#include <QUrlQuery>

#include "core/lookup/google_books.h"
#include "lookup_fixture.h"

using namespace Qt::StringLiterals;
using lookup::googlebooks::Query;

namespace {

struct BooksServer : RecordedService
{
    BooksServer()
        : RecordedService(u"googlebooks"_s, u"/books/v1"_s)
    {
    }
};

// Collects each candidate's id, not its title, in the order the session returned them. The
// comparisons therefore check both which volumes came back and how they were ranked.
QStringList titlesOf(const QList<lookup::Candidate> &candidates)
{
    QStringList out;
    for (const lookup::Candidate &c : candidates)
        out.append(c.id);
    return out;
}

// The q parameter of the last request the server got.
QString lastQuery(const LinkTestServer &server)
{
    // Reads the path of the most recent request and decodes its q parameter fully, so accented
    // letters and spaces compare as typed. For example, it returns intitle:Memórias Póstumas de
    // Brás Cubas. It is only called after a search, because last() needs at least one recorded
    // request.
    return QUrlQuery(QUrl(server.requests.last().path).query()).queryItemValue(u"q"_s, QUrl::FullyDecoded);
}

} // namespace

class TestGoogleBooks : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the text a member types and the query it must parse into. Fields that a kind
    // does not use stay as empty strings: an ISBN row has no title, and a title row has no id.
    void parsesQueries_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("author");
        // The kinds are stored as ints, so the data column needs no registered enum type.
        // parsesQueries casts the parsed kind the same way before comparing.
        const int words = int(Query::Kind::Words), isbn = int(Query::Kind::Isbn), volume = int(Query::Kind::VolumeId);
        QTest::newRow("ISBN-13 with hyphens") << u"978-85-08-04000-1"_s << isbn << u"9788508040001"_s << QString() << QString();
        // The isbn: prefix and the hyphens are dropped, and the lower-case check digit comes out
        // upper-case: isbn: 0-8044-2957-x gives 080442957X.
        QTest::newRow("ISBN-10 ending in X") << u"isbn: 0-8044-2957-x"_s << isbn << u"080442957X"_s << QString() << QString();
        QTest::newRow("ISBN with spaces") << u"978 8508040001"_s << isbn << u"9788508040001"_s << QString() << QString();
        // Four digits fit neither ISBN length, so the text is read as title words and carries no
        // id.
        QTest::newRow("a number that is no ISBN") << u"1984"_s << words << QString() << u"1984"_s << QString();
        QTest::newRow("title and author") << u"Dom Casmurro / Machado de Assis"_s << words << QString()
                                          << u"Dom Casmurro"_s << u"Machado de Assis"_s;
        // Only the id parameter of the address becomes the volume id; the host's country ending
        // and the hl parameter play no part.
        QTest::newRow("a Google Books address") << u"https://books.google.com.br/books?hl=pt&id=mPBc01aaAAJ"_s
                                                << volume << u"mPBc01aaAAJ"_s << QString() << QString();
        QTest::newRow("a listed id") << u"googlebooks:isbnVol001"_s << volume << u"isbnVol001"_s << QString() << QString();
    }

    // Compares all four parts of the parsed query, so a row also fails when a field it leaves
    // empty comes out filled.
    void parsesQueries()
    {
        QFETCH(QString, typed);
        QFETCH(int, kind);
        QFETCH(QString, id);
        QFETCH(QString, title);
        QFETCH(QString, author);
        const Query query = lookup::googlebooks::parseQuery(typed);
        QCOMPARE(int(query.kind), kind);
        QCOMPARE(query.id, id);
        QCOMPARE(query.title, title);
        QCOMPARE(query.author, author);
    }

    // What each search asks, what comes back and whether it names one book.
    void searches_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("sentQ"); // the q parameter the server got
        QTest::addColumn<QStringList>("ids");
        // certain is the value certainMatch must return: 0 in rows where the first candidate names
        // the book, -1 where the member chooses. In the no-match row it is never checked, because
        // searches returns early on an empty list.
        QTest::addColumn<int>("certain");
        QTest::newRow("accented Portuguese title")
            << u"Memórias Póstumas de Brás Cubas"_s << u"volumes_memorias.json"_s
            << u"intitle:Memórias Póstumas de Brás Cubas"_s << QStringList{u"mPBc01aaAAJ"_s} << 0;
        // Portuguese editions first; two with the very title typed: the member chooses.
        QTest::newRow("several matches, Portuguese first")
            << u"Dom Casmurro / Machado de Assis"_s << u"volumes_dom_casmurro.json"_s
            << u"intitle:Dom Casmurro inauthor:Machado de Assis"_s
            << QStringList{u"ptDomC0001"_s, u"ptDomC0002"_s, u"enDomC0001"_s} << -1;
        // The hyphens are stripped before sending, and the query goes out as isbn: rather than
        // intitle:.
        QTest::newRow("ISBN with hyphens") << u"978-85-08-04000-1"_s << u"volumes_isbn.json"_s
                                           << u"isbn:9788508040001"_s << QStringList{u"isbnVol001"_s} << 0;
        QTest::newRow("no match") << u"Livro que não existe"_s << u"volumes_empty.json"_s
                                  << u"intitle:Livro que não existe"_s << QStringList{} << -1;
    }

    // Each row builds its own server, with /volumes answering the row's recorded reply, and a
    // session whose settings point the Google Books source at that server. The search is started
    // with the typed text, and the test waits for the session's single answer.
    void searches()
    {
        QFETCH(QString, typed);
        QFETCH(QString, reply);
        QFETCH(QString, sentQ);
        QFETCH(QStringList, ids);
        QFETCH(int, certain);
        BooksServer books;
        books.add(u"/volumes"_s, reply);
        lookup::Session session(lookup::googlebooks::source(), books.settings());
        session.search(typed, {});
        const SessionAnswer answer = waitForAnswer(session);
        // The sent q is checked before the results, so a wrongly built query fails here rather
        // than showing up as mismatched ids.
        QCOMPARE(lastQuery(books.server), sentQ);
        QCOMPARE(titlesOf(answer.candidates), ids);
        // An empty candidate list is only correct when the answer also carries a NothingFound
        // failure.
        if (ids.isEmpty()) {
            QVERIFY(answer.failure);
            QCOMPARE(answer.failure->kind, lookup::Failure::Kind::NothingFound);
            return;
        }
        QCOMPARE(lookup::googlebooks::source().certainMatch(typed, answer.candidates), certain);
        // A thumbnail, when present, must be https, whatever scheme the recorded reply used.
        QVERIFY(answer.candidates.first().thumbnail.isEmpty()
                || answer.candidates.first().thumbnail.scheme() == u"https");
    }

    // The usual categories in Portuguese, the more specific name where
    // there is one; an unknown one is left to the member.
    void genreInPortuguese_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("genre");
        // Every row runs through genreInPortuguese, which takes the raw category path from the
        // volume. The most specific part with a known name wins: Fiction / Romance / Contemporary
        // gives Romance, not Ficção.
        QTest::newRow("fiction") << u"Fiction"_s << u"Ficção"_s;
        QTest::newRow("fiction, general") << u"Fiction / General"_s << u"Ficção"_s;
        QTest::newRow("a romance") << u"Fiction / Romance / Contemporary"_s << u"Romance"_s;
        QTest::newRow("science fiction") << u"Fiction / Science Fiction / General"_s << u"Ficção Científica"_s;
        QTest::newRow("a biography") << u"Biography & Autobiography / Artists"_s << u"Biografia"_s;
        QTest::newRow("history") << u"History"_s << u"História"_s;
        QTest::newRow("children's") << u"Juvenile Fiction / Animals"_s << u"Infantil"_s;
        // Case does not matter (POETRY), and an already Portuguese name without accents is
        // recognised too (ficcao). A path with nothing between its slashes gives an empty genre.
        QTest::newRow("another case") << u"POETRY"_s << u"Poesia"_s;
        QTest::newRow("already Portuguese") << u"ficcao"_s << u"Ficção"_s;
        QTest::newRow("unknown") << u"Antiques & Collectibles"_s << QString();
        QTest::newRow("nothing") << u" / "_s << QString();
    }

    void genreInPortuguese()
    {
        QFETCH(QString, category);
        QFETCH(QString, genre);
        QCOMPARE(lookup::googlebooks::genreInPortuguese(category), genre);
    }

    void fetches_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QStringList>("values"); // name=text, the texts with "\n" between lines
        // Each expected value is written as name=text. The multi-line synopsis uses \n between its
        // lines.
        QTest::newRow("a book with everything") << u"mPBc01aaAAJ"_s << u"volume_memorias.json"_s << QStringList{
            u"title=Memórias Póstumas de Brás Cubas"_s,
            u"authors=Machado de Assis, Hélio de Seixas Guimarães"_s,
            u"publisher=Penguin-Companhia"_s,
            u"year=2014"_s,
            u"synopsis=O defunto autor conta a sua vida – com \"a pena da galhofa e a tinta da melancolia\".\n\n"
            "Edição com notas de Hélio de Seixas Guimarães.\nInclui cronologia."_s,
            u"genre=Ficção"_s,
            u"pages=432"_s,
            u"cover=https://books.google.com/books/content?id=mPBc01aaAAJ&printsec=frontcover&img=1&zoom=4&source=gbs_api"_s,
            u"language=Português"_s};
        // Fields the volume lacks, and a language with no Portuguese name here, read back as empty
        // strings from value().
        QTest::newRow("missing cover, no page count, another language")
            << u"isbnVol001"_s << u"volume_isbn.json"_s
            << QStringList{u"title=O Cortiço"_s, u"publisher=Ática"_s, u"synopsis=Romance naturalista."_s,
                           u"cover="_s, u"pages="_s, u"language="_s};
    }

    void fetches()
    {
        QFETCH(QString, id);
        QFETCH(QString, reply);
        QFETCH(QStringList, values);
        BooksServer books;
        books.add(u"/volumes/"_s + id, reply);
        lookup::Session session(lookup::googlebooks::source(), books.settings());
        // The candidate carries only the id that the fetch looks up. Its other fields are given
        // explicitly as empty.
        session.fetch(lookup::Candidate{.id = id, .title = {}, .originalTitle = {}, .year = {}, .thumbnail = {}}, {});
        const SessionAnswer answer = waitForAnswer(session);
        // On failure, the session's failure message is printed with the test failure.
        QVERIFY2(answer.fetched, qPrintable(answer.failure ? answer.failure->message : QString()));
        for (const QString &pair : values) {
            const QString name = pair.section(u'=', 0, 0);
            QCOMPARE(answer.fetched->value(name), pair.section(u'=', 1));
        }
    }

    // A cover at another address (a mirror, a local server named in
    // [fontes]) keeps its scheme; only Google's own http covers become https.
    void aCoverElsewhereKeepsItsScheme()
    {
        BooksServer books;
        // A cover address on the local test server, which is plain http.
        const QString cover = books.server.url(u"/capa.jpg?id=1"_s);
        QByteArray volume = recordedReplyIn(u"googlebooks"_s, u"volume_memorias.json"_s);
        volume.replace("http://books.google.com/books/content?id=mPBc01aaAAJ&printsec=frontcover&img=1&zoom=4&source=gbs_api",
                       cover.toLatin1());
        // Confirms the replacement took place, so a change in the recording fails here with a
        // clear cause.
        QVERIFY(volume.contains(cover.toLatin1()));
        // The edited body is served directly on the server under the full /books/v1 path, instead
        // of through add() with a recorded file name.
        books.server.add(u"/books/v1/volumes/mPBc01aaAAJ"_s, {.status = 200, .contentType = "application/json",
                                                              .body = volume});
        lookup::Session session(lookup::googlebooks::source(), books.settings());
        session.fetch(lookup::Candidate{.id = u"mPBc01aaAAJ"_s, .title = {}, .originalTitle = {}, .year = {},
                                        .thumbnail = {}},
                      {});
        const SessionAnswer answer = waitForAnswer(session);
        QVERIFY(answer.fetched);
        // The local http address comes back unchanged and is not raised to https.
        QCOMPARE(answer.fetched->value(u"cover"_s), cover);
    }
};

QTEST_GUILESS_MAIN(TestGoogleBooks)
#include "test_google_books.moc"
