// What the member types in the search box, read.
#include <QTest>

#include "core/lookup/tmdb.h"

using namespace Qt::StringLiterals;
using Kind = lookup::tmdb::Query::Kind;

// Qt's data-driven pattern: each slot ending in _data builds a table of named rows, and the slot
// of the same name without the suffix runs once per row, reading that row's columns with QFETCH.
class TestTmdbQuery : public QObject
{
    Q_OBJECT

private slots:
    void reads_data()
    {
        // Columns in order: the text as typed, the expected kind as an int, then title, year and
        // id; a row leaves the year 0 and the title or id empty where that part does not apply.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("id");
        // The kinds are turned into ints once here, so the rows and the QCOMPARE in reads both
        // compare plain int values.
        const int title = int(Kind::Title), imdb = int(Kind::ImdbId), tmdb = int(Kind::TmdbId);
        QTest::newRow("title") << u"Cidade de Deus"_s << title << u"Cidade de Deus"_s << 0 << QString();
        QTest::newRow("title and year") << u"Cidade de Deus 2002"_s << title << u"Cidade de Deus"_s << 2002 << QString();
        QTest::newRow("year in brackets") << u"Cidade de Deus (2002)"_s << title << u"Cidade de Deus"_s << 2002 << QString();
        // The expected title has its outer blanks trimmed and the run of three blanks inside
        // collapsed to one.
        QTest::newRow("blanks around") << u"  Tropa   de Elite  "_s << title << u"Tropa de Elite"_s << 0 << QString();
        // Rows 27 to 29 mark where a number stops being a year: alone it stays the title, with
        // three digits it stays in the title, and 3001 also stays in the title with year 0.
        QTest::newRow("a number alone is a title") << u"1917"_s << title << u"1917"_s << 0 << QString();
        QTest::newRow("a short number is no year") << u"Missão 300"_s << title << u"Missão 300"_s << 0 << QString();
        QTest::newRow("a far year is no year") << u"Odisseia 3001"_s << title << u"Odisseia 3001"_s << 0 << QString();
        QTest::newRow("imdb id") << u"tt0317248"_s << imdb << QString() << 0 << u"tt0317248"_s;
        // For IMDb addresses, the id is the tt segment whatever the host, an extra language
        // segment before title/ or a query string after it.
        QTest::newRow("imdb address") << u"https://www.imdb.com/title/tt0317248/"_s << imdb << QString() << 0
                                      << u"tt0317248"_s;
        QTest::newRow("imdb address in portuguese")
            << u"https://m.imdb.com/pt/title/tt0317248/?ref_=nv_sr_1"_s << imdb << QString() << 0 << u"tt0317248"_s;
        // For TMDb addresses, the id is the digits after movie/ or tv/: in
        // 598-cidade-de-deus?language=pt-BR the dash, the slug and the query are all dropped,
        // leaving 598.
        QTest::newRow("tmdb movie address") << u"https://www.themoviedb.org/movie/598-cidade-de-deus?language=pt-BR"_s
                                            << tmdb << QString() << 0 << u"598"_s;
        QTest::newRow("tmdb series address") << u"https://www.themoviedb.org/tv/1396"_s << tmdb << QString() << 0
                                             << u"1396"_s;
        QTest::newRow("tmdb id") << u"tmdb:598"_s << tmdb << QString() << 0 << u"598"_s;
        // The tmdb: prefix is matched without regard to case, and the blank after the colon is
        // skipped.
        QTest::newRow("tmdb id, capitals and blank") << u"TMDB: 598"_s << tmdb << QString() << 0 << u"598"_s;
    }

    void reads()
    {
        QFETCH(QString, typed);
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(int, year);
        QFETCH(QString, id);
        // parseQuery is the only call under test, and all four fields are checked on every row, so
        // a row read with the wrong kind also fails on a leftover title or id.
        const lookup::tmdb::Query query = lookup::tmdb::parseQuery(typed);
        QCOMPARE(int(query.kind), kind);
        QCOMPARE(query.title, title);
        QCOMPARE(query.year, year);
        QCOMPARE(query.id, id);
    }

    // The id the command line lists is one the search reads back.
    void referenceReadsBack()
    {
        // Only id and title are set; the other Candidate fields keep their defaults.
        const lookup::Candidate candidate{.id = u"598"_s, .title = u"Cidade de Deus"_s};
        const QString reference = lookup::tmdb::movieSource().reference(candidate);
        // The text that reference() makes for a candidate must parse back to a TMDb id query with
        // the same id, which keeps the two formats in step.
        const lookup::tmdb::Query query = lookup::tmdb::parseQuery(reference);
        QCOMPARE(int(query.kind), int(Kind::TmdbId));
        QCOMPARE(query.id, u"598"_s);
    }

    // expected is an index into the four candidates built in certainMatch, or -1 when no single
    // candidate is certain.
    void certainMatch_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("expected");
        // Indexes 0 and 1 are both titled Solaris, so without a year neither is picked.
        QTest::newRow("same title twice, no year") << u"Solaris"_s << -1;
        QTest::newRow("the year tells them apart") << u"Solaris 2002"_s << 1;
        // Only index 0 has this original title; its title is the same as index 1's.
        QTest::newRow("the original title counts") << u"Солярис"_s << 0;
        // Typed in lower case, it still matches index 2, whose title is capitalised.
        QTest::newRow("no accents, no case") << u"cidade de deus"_s << 2;
        // Cidade begins the titles at indexes 2 and 3, but a prefix alone does not match either
        // one.
        QTest::newRow("a part of a title is no match") << u"Cidade"_s << -1;
        QTest::newRow("an id names one") << u"tmdb:598"_s << -1;
    }

    void certainMatch()
    {
        QFETCH(QString, typed);
        QFETCH(int, expected);
        const QList<lookup::Candidate> candidates = {
            {.id = u"593"_s, .title = u"Solaris"_s, .originalTitle = u"Солярис"_s, .year = u"1972"_s},
            {.id = u"2103"_s, .title = u"Solaris"_s, .originalTitle = u"Solaris"_s, .year = u"2002"_s},
            {.id = u"598"_s, .title = u"Cidade de Deus"_s, .originalTitle = u"Cidade de Deus"_s, .year = u"2002"_s},
            {.id = u"5"_s, .title = u"Cidade dos Homens"_s, .originalTitle = u"Cidade dos Homens"_s, .year = u"2007"_s},
        };
        QCOMPARE(lookup::tmdb::movieSource().certainMatch(typed, candidates), expected);
    }

    void oneCandidateIsCertain()
    {
        // With a single candidate whose id matches, the same id query that gave -1 over four
        // candidates gives 0.
        QCOMPARE(lookup::tmdb::movieSource().certainMatch(u"tmdb:598"_s, {{.id = u"598"_s}}), 0);
    }
};

// The test needs no windows, so it runs under a core application without a GUI.
QTEST_GUILESS_MAIN(TestTmdbQuery)
#include "test_tmdb_query.moc"
