// Searches and fetches against a movie database on 127.0.0.1 answering with
// replies written from the database's documentation.
#include <QTest>
#include <QUrlQuery>

#include "core/lookup/tmdb.h"
#include "tmdb_fixture.h"

using namespace Qt::StringLiterals;

namespace {

const QString v3Key = u"0123456789abcdef0123456789abcdef"_s;
const QString v4Token = u"eyJhbGciOiJIUzI1NiJ9.eyJhdWQiOiJzZWNyZXRvIn0.assinatura"_s;

QUrlQuery queryOf(const LinkTestServer::Request &request)
{
    return QUrlQuery(request.path.section(u'?', 1));
}

QString pathOf(const LinkTestServer::Request &request)
{
    return request.path.section(u'?', 0, 0);
}

} // namespace

class TestTmdbLookup : public QObject
{
    Q_OBJECT

private slots:
    void searchesByTitleAndYearInPortuguese()
    {
        TmdbServer tmdb;
        tmdb.addRecordedReplies();
        lookup::Session session(lookup::tmdb::movieSource(), tmdb.settings());
        session.search(u"Cidade de Deus 2002"_s, {});
        const SessionAnswer answer = waitForAnswer(session);
        QVERIFY(!answer.failure);
        QCOMPARE(answer.candidates.size(), 2);
        const lookup::Candidate &first = answer.candidates.first();
        QCOMPARE(first.id, u"598"_s);
        QCOMPARE(first.title, u"Cidade de Deus"_s);
        QCOMPARE(first.year, u"2002"_s);
        QCOMPARE(first.thumbnail.toString(), tmdb.imageAddress(u"/w92/cartaz598.jpg"_s));
        QVERIFY(answer.candidates.at(1).thumbnail.isEmpty());

        QCOMPARE(tmdb.server.requests.size(), 1);
        const LinkTestServer::Request &request = tmdb.server.requests.first();
        QCOMPARE(pathOf(request), u"/3/search/movie"_s);
        const QUrlQuery query = queryOf(request);
        QCOMPARE(query.queryItemValue(u"query"_s, QUrl::FullyDecoded), u"Cidade de Deus"_s);
        QCOMPARE(query.queryItemValue(u"year"_s), u"2002"_s);
        QCOMPARE(query.queryItemValue(u"language"_s), u"pt-BR"_s);
        QCOMPARE(lookup::tmdb::movieSource().certainMatch(u"Cidade de Deus 2002"_s, answer.candidates), 0);
    }

    // "Espaço 1999": a year that finds nothing is searched again as part of
    // the title.
    void searchesAgainWithoutAYearThatFindsNothing()
    {
        TmdbServer tmdb;
        tmdb.server.answerer = [](const LinkTestServer::Request &request) -> std::optional<LinkTestServer::Route> {
            if (queryOf(request).hasQueryItem(u"year"_s))
                return jsonRoute(u"search_empty.json"_s);
            return jsonRoute(u"search_movie_cidade_de_deus.json"_s);
        };
        lookup::Session session(lookup::tmdb::movieSource(), tmdb.settings());
        session.search(u"Espaço 1999"_s, {});
        const SessionAnswer answer = waitForAnswer(session);
        QVERIFY(!answer.failure);
        QCOMPARE(tmdb.server.requests.size(), 2);
        QCOMPARE(queryOf(tmdb.server.requests.at(1)).queryItemValue(u"query"_s, QUrl::FullyDecoded),
                 u"Espaço 1999"_s);
    }

    void findsByImdbAddress_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("address") << u"https://www.imdb.com/title/tt0317248/"_s;
        QTest::newRow("id") << u"tt0317248"_s;
    }

    void findsByImdbAddress()
    {
        QFETCH(QString, typed);
        TmdbServer tmdb;
        tmdb.addRecordedReplies();
        lookup::Session session(lookup::tmdb::movieSource(), tmdb.settings());
        session.search(typed, {});
        const SessionAnswer answer = waitForAnswer(session);
        QCOMPARE(answer.candidates.size(), 1);
        QCOMPARE(answer.candidates.first().id, u"598"_s);
        const LinkTestServer::Request &request = tmdb.server.requests.first();
        QCOMPARE(pathOf(request), u"/3/find/tt0317248"_s);
        QCOMPARE(queryOf(request).queryItemValue(u"external_source"_s), u"imdb_id"_s);
    }

    void fetchesAMovieInPortuguese()
    {
        TmdbServer tmdb;
        tmdb.addRecordedReplies();
        lookup::Session session(lookup::tmdb::movieSource(), tmdb.settings());
        session.fetch({.id = u"598"_s, .title = u"Cidade de Deus"_s}, {});
        const SessionAnswer answer = waitForAnswer(session);
        QVERIFY(!answer.failure);
        QVERIFY(answer.fetched);
        const lookup::Fetched &fetched = *answer.fetched;
        QCOMPARE(fetched.value(u"title"_s), u"Cidade de Deus"_s);
        // The same as the title, and given all the same: the post shows it in brackets.
        QCOMPARE(fetched.value(u"original_title"_s), u"Cidade de Deus"_s);
        // The Portuguese poster with the most votes.
        QCOMPARE(fetched.value(u"poster"_s), tmdb.imageAddress(u"/w500/cartaz_pt_a.jpg"_s));
        QCOMPARE(fetched.value(u"synopsis"_s),
                 u"Buscapé é um jovem pobre que cresce num ambiente violento.\nSonha em ser fotógrafo."_s);
        const QStringList cast = fetched.value(u"cast"_s).split(u'\n');
        QCOMPARE(cast.size(), 10);
        QCOMPARE(cast.at(0), u"Alexandre Rodrigues (Buscapé)"_s);
        QCOMPARE(cast.at(1), u"Leandro Firmino (Zé Pequeno)"_s);
        QCOMPARE(cast.at(2), u"Phellipe Haagensen (Bené)"_s); // by billing, not by the reply's order
        QCOMPARE(cast.at(3), u"Alice Braga (Angélica)"_s);
        QCOMPARE(cast.at(5), u"Ator 6"_s); // no character: no brackets
        QCOMPARE(cast.at(9), u"Ator 10 (Personagem 10)"_s);
        QCOMPARE(fetched.value(u"credits"_s),
                 u"Direção: Fernando Meirelles\n"
                 "Roteiro: Bráulio Mantovani\n"
                 "Gênero: Drama, Crime\n"
                 "País de Origem: Brasil, França\n"
                 "Ano de Lançamento: 2002\n"
                 "Duração: 130 min\n"
                 "Estreia no Brasil: 30/08/2002\n"
                 "IMDb: https://www.imdb.com/title/tt0317248/"_s);
        // The official Portuguese trailer on YouTube, before the English one.
        QCOMPARE(fetched.value(u"trailer"_s), u"[youtube]oficial01[/youtube]"_s);
        QVERIFY(fetched.notes.isEmpty());

        const QUrlQuery query = queryOf(tmdb.server.requests.first());
        QCOMPARE(pathOf(tmdb.server.requests.first()), u"/3/movie/598"_s);
        QCOMPARE(query.queryItemValue(u"append_to_response"_s, QUrl::FullyDecoded),
                 u"credits,videos,release_dates,images,translations"_s);
        QCOMPARE(query.queryItemValue(u"include_image_language"_s, QUrl::FullyDecoded), u"pt,en,null"_s);
    }

    void fallsBackToEnglishAndLeavesTheTrailer()
    {
        TmdbServer tmdb;
        tmdb.addRecordedReplies();
        lookup::Session session(lookup::tmdb::movieSource(), tmdb.settings());
        session.fetch({.id = u"4242"_s}, {});
        const SessionAnswer answer = waitForAnswer(session);
        QVERIFY(answer.fetched);
        const lookup::Fetched &fetched = *answer.fetched;
        QCOMPARE(fetched.value(u"title"_s), u"O Farol Silencioso"_s);
        QCOMPARE(fetched.value(u"original_title"_s), u"The Quiet Lighthouse"_s);
        QCOMPARE(fetched.value(u"synopsis"_s), u"A keeper tends a lighthouse that no ship needs."_s);
        QCOMPARE(fetched.value(u"poster"_s), tmdb.imageAddress(u"/w500/farol.jpg"_s));
        // Only a clip on YouTube and a trailer elsewhere: no trailer value.
        QVERIFY(fetched.value(u"trailer"_s).isEmpty());
        QVERIFY(fetched.value(u"cast"_s).isEmpty());
        QCOMPARE(fetched.value(u"credits"_s), u"País de Origem: Kosovo\nAno de Lançamento: 2019"_s);
        QCOMPARE(fetched.notes.size(), 2);
        QVERIFY(fetched.notes.at(0).contains(u"inglês"_s));
        QVERIFY(fetched.notes.at(1).contains(u"trailer"_s));
    }

    void fetchesASeriesSeason()
    {
        TmdbServer tmdb;
        tmdb.addRecordedReplies();
        lookup::Session session(lookup::tmdb::seriesSource(), tmdb.settings());
        session.fetch({.id = u"1396"_s}, {.season = 2, .episode = 1});
        const SessionAnswer answer = waitForAnswer(session);
        QVERIFY(answer.fetched);
        const lookup::Fetched &fetched = *answer.fetched;
        QCOMPARE(fetched.value(u"title"_s), u"Breaking Bad: A Química do Mal"_s);
        QCOMPARE(fetched.value(u"season"_s), u"2ª Temporada, Episódio 1"_s);
        // The season's own poster and synopsis.
        QCOMPARE(fetched.value(u"poster"_s), tmdb.imageAddress(u"/w500/bb_s2.jpg"_s));
        QCOMPARE(fetched.value(u"synopsis"_s), u"Walter e Jesse enfrentam as consequências."_s);
        QCOMPARE(fetched.value(u"cast"_s), u"Bryan Cranston (Walter White)\nAaron Paul (Jesse Pinkman)"_s);
        QCOMPARE(fetched.value(u"credits"_s),
                 u"Título Original: Breaking Bad\n"
                 "Criação: Vince Gilligan\n"
                 "Emissora: AMC\n"
                 "Gênero: Drama, Crime\n"
                 "País de Origem: Estados Unidos\n"
                 "Ano de Lançamento: 2009\n"
                 "Duração: 45 min por episódio\n"
                 "Temporadas: 5\n"
                 "IMDb: https://www.imdb.com/title/tt0903747/"_s);
        QCOMPARE(fetched.value(u"trailer"_s), u"[youtube]bbtrailer[/youtube]"_s);
        QCOMPARE(tmdb.server.requests.size(), 2);
        QCOMPARE(pathOf(tmdb.server.requests.at(1)), u"/3/tv/1396/season/2"_s);
    }

    void seriesWithoutASeasonTakesTheShow()
    {
        TmdbServer tmdb;
        tmdb.addRecordedReplies();
        lookup::Session session(lookup::tmdb::seriesSource(), tmdb.settings());
        session.fetch({.id = u"1396"_s}, {});
        const SessionAnswer answer = waitForAnswer(session);
        QVERIFY(answer.fetched);
        QVERIFY(answer.fetched->value(u"season"_s).isEmpty());
        QCOMPARE(answer.fetched->value(u"poster"_s), tmdb.imageAddress(u"/w500/bb_pt.jpg"_s));
        QCOMPARE(answer.fetched->value(u"synopsis"_s),
                 u"Walter White, um professor de química, descobre que tem câncer."_s);
        QCOMPARE(tmdb.server.requests.size(), 1);
    }

    // A v3 key travels in the query, a read-access token as a Bearer header.
    void sendsTheKeyAsDocumented()
    {
        TmdbServer tmdb;
        tmdb.addRecordedReplies();
        for (const QString &key : {v3Key, v4Token}) {
            lookup::Session session(lookup::tmdb::movieSource(), tmdb.settings(key));
            session.search(u"Cidade de Deus"_s, {});
            QVERIFY(!waitForAnswer(session).failure);
        }
        QCOMPARE(tmdb.server.requests.size(), 2);
        QCOMPARE(queryOf(tmdb.server.requests.at(0)).queryItemValue(u"api_key"_s), v3Key);
        QVERIFY(tmdb.server.requests.at(0).authorization.isEmpty());
        QVERIFY(!queryOf(tmdb.server.requests.at(1)).hasQueryItem(u"api_key"_s));
        QCOMPARE(tmdb.server.requests.at(1).authorization, "Bearer " + v4Token.toLatin1());
    }

    void failures_data()
    {
        QTest::addColumn<QString>("reply"); // a recorded file, "silent" or "closed"
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("headers");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        using Kind = lookup::Failure::Kind;
        QTest::newRow("key refused") << u"error_401.json"_s << 401 << QByteArray() << int(Kind::KeyRefused)
                                     << u"O TMDB recusou a chave (erro 401). Confira a chave em Formulário > "
                                        "Chave do TMDB..."_s;
        QTest::newRow("not found") << u"error_404.json"_s << 404 << QByteArray() << int(Kind::NotFound)
                                   << u"O TMDB não tem esse título (erro 404)."_s;
        QTest::newRow("too many requests")
            << u"error_429.json"_s << 429 << QByteArray("Retry-After: 30\r\n") << int(Kind::TooManyRequests)
            << u"Pedidos demais ao TMDB (erro 429). Aguarde 30 segundos e tente de novo."_s;
        QTest::newRow("too many, a wait of days")
            << u"error_429.json"_s << 429 << QByteArray("Retry-After: 999999\r\n") << int(Kind::TooManyRequests)
            << u"Pedidos demais ao TMDB (erro 429). Ele pede uma pausa de mais de cinco minutos: tente de novo "
               "mais tarde."_s;
        QTest::newRow("a redirect loop") << u"loop"_s << 302 << QByteArray("Location: /3/search/movie\r\n")
                                         << int(Kind::ServerError)
                                         << u"O TMDB redirecionou o pedido vezes demais (um ciclo de "
                                            "redirecionamentos)."_s;
        QTest::newRow("a redirect to a file") << u"loop"_s << 302 << QByteArray("Location: file:///etc/passwd\r\n")
                                              << int(Kind::ServerError)
                                              << u"O TMDB mandou o pedido para um endereço que o programa não segue "
                                                 "(file:///etc/passwd)."_s;
        QTest::newRow("too many, no wait given")
            << u"error_429.json"_s << 429 << QByteArray() << int(Kind::TooManyRequests)
            << u"Pedidos demais ao TMDB (erro 429). Aguarde um pouco e tente de novo."_s;
        QTest::newRow("nothing found") << u"search_empty.json"_s << 200 << QByteArray() << int(Kind::NothingFound)
                                       << u"Nada encontrado no TMDB para “Filme Que Não Existe”."_s;
        QTest::newRow("not json") << u"garbage"_s << 200 << QByteArray() << int(Kind::BadReply)
                                  << u"O TMDB mandou uma resposta que o programa não entende."_s;
        QTest::newRow("never answers") << u"silent"_s << 0 << QByteArray() << int(Kind::TimedOut)
                                       << u"O TMDB não respondeu em 1 segundo. Tente de novo mais tarde."_s;
        QTest::newRow("no connection") << u"closed"_s << 0 << QByteArray() << int(Kind::NoConnection)
                                       << u"Sem conexão com o TMDB. Verifique a sua conexão com a internet."_s;
    }

    void failures()
    {
        QFETCH(QString, reply);
        QFETCH(int, status);
        QFETCH(QByteArray, headers);
        QFETCH(int, kind);
        QFETCH(QString, message);
        TmdbServer tmdb;
        LinkTestServer::Route route{.status = status, .contentType = "application/json", .extraHeaders = headers};
        if (reply == u"silent")
            route.silent = true;
        else if (reply == u"garbage")
            route.body = "<html>manutenção</html>";
        else if (reply == u"loop")
            route.body = "";
        else if (reply != u"closed")
            route.body = recordedReply(reply);
        tmdb.server.add(u"/3/search/movie"_s, route);
        lookup::SourceSettings settings = tmdb.settings();
        if (reply == u"closed")
            settings.base = QUrl(u"http://127.0.0.1:%1/3"_s.arg(LinkTestServer::closedPort()));
        lookup::Session session(lookup::tmdb::movieSource(), settings);
        session.setTimeoutMs(1000); // the message names it in whole seconds
        session.search(u"Filme Que Não Existe"_s, {});
        const SessionAnswer answer = waitForAnswer(session);
        QVERIFY(answer.failure);
        QCOMPARE(int(answer.failure->kind), kind);
        QCOMPARE(answer.failure->message, message);
        QVERIFY(!answer.failure->message.contains(settings.key));
    }

    void noKeyAsksNothing()
    {
        TmdbServer tmdb;
        tmdb.addRecordedReplies();
        lookup::Session session(lookup::tmdb::movieSource(), tmdb.settings(QString()));
        session.search(u"Cidade de Deus"_s, {});
        const SessionAnswer answer = waitForAnswer(session);
        QVERIFY(answer.failure);
        QCOMPARE(int(answer.failure->kind), int(lookup::Failure::Kind::NoKey));
        QCOMPARE(answer.failure->message,
                 u"Nenhuma chave do TMDB informada. Informe a sua em Formulário > Chave do TMDB..."_s);
        QVERIFY(tmdb.server.requests.isEmpty());
    }

    void aMissingSeasonIsNamed()
    {
        TmdbServer tmdb;
        tmdb.addRecordedReplies();
        lookup::Session session(lookup::tmdb::seriesSource(), tmdb.settings());
        session.fetch({.id = u"1396"_s}, {.season = 9});
        const SessionAnswer answer = waitForAnswer(session);
        QVERIFY(answer.failure);
        QCOMPARE(answer.failure->message, u"O TMDB não tem a temporada 9 desta série."_s);
    }

    void cancelSilencesTheAnswer()
    {
        TmdbServer tmdb;
        tmdb.server.add(u"/3/search/movie"_s, {.silent = true});
        lookup::Session session(lookup::tmdb::movieSource(), tmdb.settings());
        QSignalSpy failed(&session, &lookup::Session::failed);
        QSignalSpy searched(&session, &lookup::Session::searched);
        session.setTimeoutMs(200);
        session.search(u"Cidade de Deus"_s, {});
        QTRY_COMPARE(tmdb.server.requests.size(), 1);
        QVERIFY(session.isRunning());
        session.cancel();
        QVERIFY(!session.isRunning());
        QTest::qWait(400);
        QVERIFY(failed.isEmpty());
        QVERIFY(searched.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTmdbLookup)
#include "test_tmdb_lookup.moc"
