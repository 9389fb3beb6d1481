// Games from the Steam store, against a server on 127.0.0.1 answering with
// the recorded replies in tests/data/steam.
#include <QUrlQuery>

#include "core/lookup/steam.h"
#include "lookup_fixture.h"

using namespace Qt::StringLiterals;

namespace {

struct StoreServer : RecordedService
{
    StoreServer()
        : RecordedService(u"steam"_s, u"/loja"_s)
    {
    }
};

QStringList idsOf(const QList<lookup::Candidate> &candidates)
{
    QStringList out;
    for (const lookup::Candidate &c : candidates)
        out.append(c.id);
    return out;
}

// The paths the server got, without the host.
QStringList pathsOf(const LinkTestServer &server)
{
    QStringList out;
    for (const LinkTestServer::Request &request : server.requests)
        out.append(request.path);
    return out;
}

} // namespace

class TestSteam : public QObject
{
    Q_OBJECT

private slots:
    void searches_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<int>("certain");
        QTest::newRow("several matches, packages left out")
            << u"portal"_s << QStringList{u"/loja/api/storesearch/?term=portal&l=brazilian&cc=BR"_s}
            << QStringList{u"620"_s, u"400"_s} << 1;
        QTest::newRow("accented Portuguese name")
            << u"Colônia Sertão Perdido"_s
            << QStringList{u"/loja/api/storesearch/?term=Col%C3%B4nia%20Sert%C3%A3o%20Perdido&l=brazilian&cc=BR"_s}
            << QStringList{u"4242"_s} << 0;
        QTest::newRow("a store address") << u"https://store.steampowered.com/app/620/Portal_2/"_s
                                         << QStringList{u"/loja/api/appdetails?appids=620&l=brazilian&cc=BR"_s}
                                         << QStringList{u"620"_s} << 0;
        QTest::newRow("a number that is no app is a name")
            << u"1943"_s
            << QStringList{u"/loja/api/appdetails?appids=1943&l=brazilian&cc=BR"_s,
                           u"/loja/api/storesearch/?term=1943&l=brazilian&cc=BR"_s}
            << QStringList{} << -1;
        QTest::newRow("no match") << u"Jogo Nenhum"_s
                                  << QStringList{u"/loja/api/storesearch/?term=Jogo%20Nenhum&l=brazilian&cc=BR"_s}
                                  << QStringList{} << -1;
    }

    void searches()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, sent);
        QFETCH(QStringList, ids);
        QFETCH(int, certain);
        StoreServer store;
        store.add(u"/api/storesearch/?term=portal&l=brazilian&cc=BR"_s, u"storesearch_portal.json"_s);
        store.add(u"/api/storesearch/?term=Col%C3%B4nia%20Sert%C3%A3o%20Perdido&l=brazilian&cc=BR"_s,
                  u"storesearch_colonia.json"_s);
        store.add(u"/api/storesearch/"_s, u"storesearch_empty.json"_s);
        store.add(u"/api/appdetails?appids=620&l=brazilian&cc=BR"_s, u"appdetails_620.json"_s);
        store.add(u"/api/appdetails?appids=1943&l=brazilian&cc=BR"_s, u"appdetails_missing.json"_s);
        lookup::Session session(lookup::steam::source(), store.settings());
        session.search(typed, {});
        const SessionAnswer answer = waitForAnswer(session);
        QCOMPARE(pathsOf(store.server), sent);
        QCOMPARE(idsOf(answer.candidates), ids);
        if (ids.isEmpty()) {
            QVERIFY(answer.failure);
            QCOMPARE(answer.failure->kind, lookup::Failure::Kind::NothingFound);
            return;
        }
        QCOMPARE(lookup::steam::source().certainMatch(typed, answer.candidates), certain);
    }

    // A store page whose requirements hold HTML lists and entities becomes
    // plain lines; the operating system comes from its own line.
    void fetchesAGame()
    {
        StoreServer store;
        store.add(u"/api/appdetails"_s, u"appdetails_620.json"_s);
        lookup::Session session(lookup::steam::source(), store.settings());
        session.fetch({.id = u"620"_s, .title = {}, .originalTitle = {}, .year = {}, .thumbnail = {}}, {});
        const SessionAnswer answer = waitForAnswer(session);
        QVERIFY(answer.fetched);
        const lookup::Fetched &game = *answer.fetched;
        QCOMPARE(game.value(u"title"_s), u"Portal 2"_s);
        QCOMPARE(game.value(u"pc"_s), u"sim"_s);
        QCOMPARE(game.value(u"requirements"_s),
                 u"SO *: Windows 7 / Vista / XP\n"
                 "Processador: 3.0 GHz P4, Dual Core 2.0 (ou superior) ou AMD64X2 (ou superior)\n"
                 "Memória: 2 GB de RAM\n"
                 "Placa de vídeo: Placa de vídeo com 128 MB ou mais, compatível com Direct3D 9.0c & Shader model 2.0.\n"
                 "Armazenamento: 8 GB de espaço disponível"_s);
        QCOMPARE(game.value(u"system"_s), u"Windows 7 / Vista / XP"_s);
        QCOMPARE(game.value(u"languages"_s), u"Inglês, Português - Brasil, Francês"_s);
        QCOMPARE(game.value(u"genres"_s), u"Ação\nAventura"_s);
        QCOMPARE(game.value(u"year"_s), u"2011"_s);
        QCOMPARE(game.value(u"developer"_s), u"Valve"_s);
        QCOMPARE(game.value(u"site"_s), u"http://www.thinkwithportals.com/"_s);
        QVERIFY(game.value(u"description"_s).startsWith(u"Portal 2 dá continuidade"_s));
        QVERIFY(game.value(u"screenshot4"_s).endsWith(u"ss_4.1920x1080.jpg"_s));
        QVERIFY(store.server.requests.first().path.contains(u"appids=620&l=brazilian&cc=BR"_s));
    }

    // No short description, no requirements, no site, a date with no year.
    void fetchesWhatAThinPageHas()
    {
        StoreServer store;
        store.add(u"/api/appdetails"_s, u"appdetails_4242.json"_s);
        lookup::Session session(lookup::steam::source(), store.settings());
        session.fetch({.id = u"4242"_s, .title = {}, .originalTitle = {}, .year = {}, .thumbnail = {}}, {});
        const SessionAnswer answer = waitForAnswer(session);
        QVERIFY(answer.fetched);
        const lookup::Fetched &game = *answer.fetched;
        QCOMPARE(game.value(u"description"_s),
                 u"Construa uma vila no sertão — e sobreviva à seca.\n\nNegocie com as caravanas."_s);
        QCOMPARE(game.value(u"pc"_s), u"sim"_s);
        QCOMPARE(game.value(u"requirements"_s), QString());
        QCOMPARE(game.value(u"system"_s), QString());
        QCOMPARE(game.value(u"site"_s), QString());
        QCOMPARE(game.value(u"year"_s), QString());
        QCOMPARE(game.value(u"screenshot1"_s), QString());
        QCOMPARE(game.value(u"developer"_s), u"Estúdio Mandacaru, Cactus Games"_s);
    }

    void anAppTheStoreLacksIsNotFound()
    {
        StoreServer store;
        store.add(u"/api/appdetails"_s, u"appdetails_missing.json"_s);
        lookup::Session session(lookup::steam::source(), store.settings());
        session.fetch({.id = u"1943"_s, .title = {}, .originalTitle = {}, .year = {}, .thumbnail = {}}, {});
        const SessionAnswer answer = waitForAnswer(session);
        QVERIFY(answer.failure);
        QCOMPARE(answer.failure->kind, lookup::Failure::Kind::NotFound);
    }
};

QTEST_GUILESS_MAIN(TestSteam)
#include "test_steam.moc"
