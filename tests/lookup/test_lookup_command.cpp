// `rozevuz lookup` end to end, against a movie database on 127.0.0.1 named
// in a private config.ini's [fontes].
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include "core/commands/compose_command.h"
#include "core/commands/lookup_command.h"
#include "core/lookup/service_key.h"
#include "core/modules/module_loader.h"
#include "core/files/settings.h"
#include "core/text/text_codec.h"
#include "tmdb_fixture.h"

using namespace Qt::StringLiterals;

namespace {

// The TMDB token placed in the environment and in the recorded search routes. The tests check that
// it never shows up in a form file or on stderr.
const QByteArray key = "0123456789abcdef0123456789abcdef";

struct Run
{
    // Stays -1 until runLookupCommand returns.
    int status = -1;
    QString out;
    QString err;
};

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty bytes, which parse to an empty JSON object.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A failed open is recorded as a test failure but only returns from this helper; the caller
    // carries on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestLookupCommand : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Created afresh in init and destroyed in cleanup, so every test function starts with its own
    // server and routes.
    std::unique_ptr<TmdbServer> m_tmdb;

    Run run(const QStringList &args)
    {
        Run result;
        // stdout and stderr are written into the strings of result.
        QTextStream out(&result.out);
        QTextStream err(&result.err);
        result.status = runLookupCommand(args, out, err);
        // The streams are flushed before the strings are read.
        out.flush();
        err.flush();
        return result;
    }

    // The movie database at `base`; the other sources on the same server,
    // each at a root of its own.
    void pointConfigAt(const QString &base)
    {
        // Every source is given an address on the one local server, each under its own root. Only
        // tmdb takes the caller's base, which lets exitStatus point it at a closed port while the
        // others stay put.
        const auto at = [this](const QString &root) { return m_tmdb->server.url(root).toLatin1(); };
        writeFile(m_dir.filePath(u"config.ini"_s),
                  "[config]\r\nnick=Tester\r\n[fontes]\r\ntmdb=" + base.toLatin1() + "\r\ntmdb_imagens="
                      + at(u"/t/p"_s) + "\r\ngooglebooks=" + at(u"/books/v1"_s) + "\r\nsteam=" + at(u"/loja"_s)
                      + "\r\nmusicbrainz=" + at(u"/ws/2"_s) + "\r\ncoverart=" + at(u"/caa"_s) + "\r\n");
    }

    void serve(const QString &path, const QString &folder, const QString &file)
    {
        m_tmdb->server.add(path, jsonRouteIn(folder, file));
    }

    // The fetched fields of a finished form replaced, then composed.
    QByteArray composeWith(const QString &tab, const QJsonObject &fetched)
    {
        // Starts from the finished form kept in the test data for this tab, then overwrites the
        // fields the lookup filled.
        QJsonObject complete = QJsonDocument::fromJson(readFile(QStringLiteral(ROZEVUZ_TEST_DATA "/") + tab + u"/full.json"_s)).object();
        QJsonObject fields = complete.value(u"fields"_s).toObject();
        for (auto it = fetched.begin(); it != fetched.end(); ++it)
            fields.insert(it.key(), it.value());
        complete.insert(u"fields"_s, fields);
        const QString completePath = m_dir.filePath(u"completo.json"_s);
        writeFile(completePath, QJsonDocument(complete).toJson());
        const QString postPath = m_dir.filePath(u"post.txt"_s);
        QString composeErrors;
        QTextStream composeErr(&composeErrors);
        // A compose failure only warns. The post file is then missing, reads as empty, and the
        // caller's content checks fail.
        if (runComposeCommand({completePath, u"-o"_s, postPath}, composeErr) != 0)
            qWarning("compose: %s", qPrintable(composeErrors));
        return readFile(postPath);
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_tmdb = std::make_unique<TmdbServer>();
        m_tmdb->addRecordedReplies();
        // The search routes include the full query string with the key, so these replies are tied
        // to the key that init puts in the environment.
        m_tmdb->add(u"/search/movie?query=Solaris&include_adult=false&language=pt-BR&api_key="_s + QString::fromLatin1(key),
                    u"search_movie_solaris.json"_s);
        m_tmdb->add(u"/search/movie?query=Nada&include_adult=false&language=pt-BR&api_key="_s + QString::fromLatin1(key),
                    u"search_empty.json"_s);
        // The config path is set before pointConfigAt writes config.ini there.
        setConfigFilePath(m_dir.filePath(u"config.ini"_s));
        pointConfigAt(m_tmdb->server.url(u"/3"_s));
        qputenv("ROZEVUZ_TMDB_TOKEN", key);
        // No keyring in tests: the key comes from the environment or not at all.
        setModuleMissingForTests(RunTimeModule::Keyring);
        // Drops any key kept in the session, so each test function starts with only what the
        // environment gives.
        servicekey::forgetSessionKeys();
    }

    void cleanup()
    {
        // Undoes what init set: the token, the config path, the keyring module, and the server.
        qunsetenv("ROZEVUZ_TMDB_TOKEN");
        setConfigFilePath(QString());
        resetModuleForTests(RunTimeModule::Keyring);
        m_tmdb.reset();
    }

    // The fetched fields in a form file that compose then completes: the
    // accents reach the post as the forum's bytes.
    void fillsAFormThatComposeCompletes()
    {
        const QString formPath = m_dir.filePath(u"cidade.json"_s);
        // The words and the year are passed as separate arguments. Because -o names a file,
        // nothing is written to stdout.
        const Run lookup = run({u"tbs_filmes"_s, u"Cidade"_s, u"de"_s, u"Deus"_s, u"2002"_s, u"-o"_s, formPath});
        QVERIFY2(lookup.status == 0, qPrintable(lookup.err));
        QVERIFY(lookup.out.isEmpty());
        const QJsonObject form = QJsonDocument::fromJson(readFile(formPath)).object();
        QCOMPARE(form.value(u"tab"_s).toString(), u"tbs_filmes"_s);
        const QJsonObject fetched = form.value(u"fields"_s).toObject();
        QCOMPARE(fetched.value(u"edt_nomefilme"_s).toString(), u"Cidade de Deus"_s);
        QCOMPARE(fetched.value(u"edt_trailerfilme"_s).toString(), u"[youtube]oficial01[/youtube]"_s);
        QCOMPARE(fetched.value(u"edt_nomeoriginalfilme"_s).toString(), u"Cidade de Deus"_s);
        // The TMDB key from the environment must not end up in the form file.
        QVERIFY(!readFile(formPath).contains(key));

        // The rest of the form from a finished one, then the post.
        const QByteArray post = composeWith(u"tbs_filmes"_s, fetched);
        // The post is compared as encoded bytes. Memo lines end in \r\n there, although the form
        // file holds \n.
        QVERIFY(post.contains(textcodec::encode(u"[tdvtop]Buscapé é um jovem pobre que cresce num ambiente "
                                                "violento.\r\nSonha em ser fotógrafo.\r\n[/tdvtop]"_s)));
        QVERIFY(post.contains(textcodec::encode(u"Leandro Firmino (Zé Pequeno)\r\n"_s)));
        QVERIFY(post.contains(textcodec::encode(u"[size=5]Cidade de Deus[/size][/b] [size=3](Cidade de Deus)[/size]"_s)));
        QVERIFY(post.contains(textcodec::encode(u"Estreia no Brasil: 30/08/2002"_s)));
    }

    // The sources that want no key, each into its own tab's form, which
    // compose then completes.
    void otherTabsFillAFormThatComposeCompletes_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("fields"); // name=value in the form file
        QTest::addColumn<QString>("postHas");
        QTest::newRow("a book by ISBN") << QStringList{u"tbs_ebooks"_s, u"978-85-08-04000-1"_s}
                                        << QStringList{u"edt_nomeebook=O Cortiço"_s, u"edt_autorebook=Aluísio Azevedo"_s,
                                                       u"edt_editoraebook=Ática"_s, u"edt_generoebook=Ficção"_s}
                                        << u"[b]Editora:[/b] Ática"_s;
        QTest::newRow("a book by its title") << QStringList{u"tbs_ebooks"_s, u"Memórias"_s, u"Póstumas de Brás Cubas"_s}
                                             << QStringList{u"edt_anoebook=2014"_s, u"cbb_idiomaebook=Português"_s,
                                                            u"edt_paginasebook=432"_s}
                                             << u"Hélio de Seixas Guimarães"_s;
        QTest::newRow("a game by its store address")
            << QStringList{u"tbs_jogospc"_s, u"https://store.steampowered.com/app/620/Portal_2/"_s}
            << QStringList{u"rbt_jogopc=true"_s, u"edt_nomejogo=Portal 2"_s, u"edt_sistemajogo=Windows 7 / Vista / XP"_s,
                           u"cbb_generojogo=Ação"_s, u"edt_anojogo=2011"_s}
            << u"Memória: 2 GB de RAM"_s;
        QTest::newRow("an album of two discs")
            << QStringList{u"tbs_musicas"_s, u"Milton Nascimento - Clube da Esquina"_s}
            << QStringList{u"edt_nomemusica=Milton Nascimento & Lô Borges"_s, u"edt_gravadoramusica=EMI-Odeon"_s,
                           u"cbb_generomusica=MPB"_s, u"edt_anomusica=1972"_s}
            << u"2-01. Trem de doido (3:35)"_s;
    }

    void otherTabsFillAFormThatComposeCompletes()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, fields);
        QFETCH(QString, postHas);
        // The volumes search answers with the title reply when the arguments contain Memórias and
        // with the ISBN reply otherwise. Every row gets the same set of routes, whichever source
        // it uses.
        serve(u"/books/v1/volumes"_s, u"googlebooks"_s,
              args.contains(u"Memórias"_s) ? u"volumes_memorias.json"_s : u"volumes_isbn.json"_s);
        serve(u"/books/v1/volumes/isbnVol001"_s, u"googlebooks"_s, u"volume_isbn.json"_s);
        serve(u"/books/v1/volumes/mPBc01aaAAJ"_s, u"googlebooks"_s, u"volume_memorias.json"_s);
        serve(u"/loja/api/appdetails"_s, u"steam"_s, u"appdetails_620.json"_s);
        serve(u"/ws/2/release/"_s, u"musicbrainz"_s, u"search_clube.json"_s);
        serve(u"/ws/2/release/11111111-1111-4111-8111-111111111111"_s, u"musicbrainz"_s, u"release_11111111.json"_s);
        serve(u"/ws/2/artist/aaaaaaaa-0000-4000-8000-000000000001"_s, u"musicbrainz"_s, u"artist_milton.json"_s);
        serve(u"/caa/release/11111111-1111-4111-8111-111111111111/"_s, u"coverart"_s, u"release_11111111.json"_s);
        // With the token removed, a row that reached TMDB would have no key.
        qunsetenv("ROZEVUZ_TMDB_TOKEN");
        const QString formPath = m_dir.filePath(u"form.json"_s);
        const Run lookup = run(args + QStringList{u"-o"_s, formPath});
        QVERIFY2(lookup.status == 0, qPrintable(lookup.err));
        const QJsonObject form = QJsonDocument::fromJson(readFile(formPath)).object();
        QCOMPARE(form.value(u"tab"_s).toString(), args.first());
        const QJsonObject fetched = form.value(u"fields"_s).toObject();
        for (const QString &pair : fields) {
            const QString name = pair.section(u'=', 0, 0);
            // Values are compared through toVariant().toString(), so a JSON boolean true reads as
            // "true", as in rbt_jogopc=true.
            QCOMPARE(fetched.value(name).toVariant().toString(), pair.section(u'=', 1));
        }
        const QByteArray post = composeWith(args.first(), fetched);
        QVERIFY(!post.isEmpty());
        QVERIFY(post.contains(textcodec::encode(postHas)));
    }

    void writesToStandardOutput()
    {
        // -o - sends the form to stdout, which is then parsed as JSON.
        const Run lookup = run({u"tbs_seriados"_s, u"Breaking Bad"_s, u"--season"_s, u"2"_s, u"-o"_s, u"-"_s});
        QCOMPARE(lookup.status, 0);
        const QJsonObject fields = QJsonDocument::fromJson(lookup.out.toUtf8()).object().value(u"fields"_s).toObject();
        QCOMPARE(fields.value(u"edt_temporadaseriado"_s).toString(), u"2ª Temporada"_s);
        QCOMPARE(fields.value(u"mem_sinopseseriado"_s).toString(), u"Walter e Jesse enfrentam as consequências."_s);
    }

    // A movie database that sends forum tags, control characters and
    // addresses that are no web addresses: none of it reaches the form
    // unseen. Tags leave their field out, named, with exit status 1.
    void hostileValuesAreLeftOutAndNamed()
    {
        // Starts from the recorded movie 598 and plants one hostile value in each of several
        // fields.
        QJsonObject movie = QJsonDocument::fromJson(recordedReply(u"movie_598.json"_s)).object();
        movie.insert(u"title"_s, u"Cidade[/td2col][url=http://127.0.0.1/mal]clique[/url]"_s);
        // Expected result: the escape, NUL, bell, backspace and DEL characters and the lone \r are
        // removed, and \r\n becomes \n. That gives "Linha[31m umdois\ntrês\nfim", where the lone
        // \r leaves um and dois joined.
        movie.insert(u"overview"_s, u"Linha\u001b[31m um\u0000\u0007\b\u007f\rdois\r\ntrês\nfim"_s);
        movie.insert(u"poster_path"_s, u"/cartaz com espaço.jpg"_s);
        QJsonObject images = movie.value(u"images"_s).toObject();
        // The posters list is emptied.
        images.insert(u"posters"_s, QJsonArray());
        movie.insert(u"images"_s, images);
        QJsonObject videos = movie.value(u"videos"_s).toObject();
        QJsonArray results = videos.value(u"results"_s).toArray();
        for (auto video = results.begin(); video != results.end(); ++video) {
            QJsonObject one = video->toObject();
            one.insert(u"key"_s, u"x[/youtube][url=http://127.0.0.1/mal]"_s);
            *video = one;
        }
        videos.insert(u"results"_s, results);
        movie.insert(u"videos"_s, videos);
        m_tmdb->server.add(u"/3/movie/598"_s, {.status = 200, .contentType = "application/json",
                                               .body = QJsonDocument(movie).toJson()});

        const QString formPath = m_dir.filePath(u"hostil.json"_s);
        // A listed id (tmdb:598) fetches the movie directly, with no search.
        const Run lookup = run({u"tbs_filmes"_s, u"tmdb:598"_s, u"-o"_s, formPath});
        // Status 1 with the form still written: the fields with tags are left out and named on
        // stderr, the title's [/td2col] among them.
        QCOMPARE(lookup.status, 1);
        QVERIFY2(lookup.err.contains(u"deixado de fora: edt_nomefilme"_s), qPrintable(lookup.err));
        QVERIFY2(lookup.err.contains(u"[/td2col]"_s), qPrintable(lookup.err));
        const QJsonObject fields = QJsonDocument::fromJson(readFile(formPath)).object().value(u"fields"_s).toObject();
        QVERIFY(!fields.contains(u"edt_nomefilme"_s));
        QVERIFY(!fields.contains(u"edt_posterfilme"_s));
        QVERIFY(!fields.contains(u"edt_trailerfilme"_s));
        // The synopsis is kept once its control characters are removed. The poster, whose path has
        // a space, is refused and named as an address on stderr.
        QCOMPARE(fields.value(u"mem_sinopsefilme"_s).toString(), u"Linha[31m umdois\ntrês\nfim"_s);
        QVERIFY2(lookup.err.contains(u"endereço (poster)"_s), qPrintable(lookup.err));
    }

    void exitStatus_data()
    {
        // Statuses across the rows: 0 for a single named result, 1 for ambiguity or no match, 2
        // for bad usage, and 3 for a missing or refused key or no connection.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("environment"); // "key", "none", "refused", "closed"
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("stderrHas");
        const QString movies = u"tbs_filmes"_s;
        // When several results are equally good, each is listed on stderr as its id, a tab, and
        // its title.
        QTest::newRow("several equally good") << QStringList{movies, u"Solaris"_s} << u"key"_s << 1
                                              << u"tmdb:593\tSolaris (Солярис, 1972)\ntmdb:2103\tSolaris (2002)\n"_s;
        QTest::newRow("a listed id names one") << QStringList{movies, u"tmdb:598"_s} << u"key"_s << 0 << QString();
        QTest::newRow("no match") << QStringList{movies, u"Nada"_s} << u"key"_s << 1
                                  << u"Nada encontrado no TMDB para “Nada”."_s;
        QTest::newRow("no query") << QStringList{movies} << u"key"_s << 2 << u"uso: rozevuz lookup"_s;
        // A tab without lookup is refused, and the message lists the tabs that have one.
        QTest::newRow("a tab without lookup") << QStringList{u"tbs_programas"_s, u"Firefox"_s} << u"key"_s << 2
                                              << u"tbs_filmes, tbs_jogospc, tbs_musicas, tbs_seriados, tbs_ebooks"_s;
        QTest::newRow("season not a number") << QStringList{u"tbs_seriados"_s, u"Breaking Bad"_s, u"--season"_s, u"dois"_s}
                                             << u"key"_s << 2 << u"--season pede um número"_s;
        QTest::newRow("episode without season") << QStringList{u"tbs_seriados"_s, u"Lost"_s, u"--episode"_s, u"3"_s}
                                                << u"key"_s << 2 << u"--episode pede também --season"_s;
        QTest::newRow("no key") << QStringList{movies, u"Cidade de Deus"_s} << u"none"_s << 3
                                << u"Nenhuma chave do TMDB informada."_s;
        QTest::newRow("key refused") << QStringList{movies, u"Cidade de Deus"_s} << u"refused"_s << 3
                                     << u"recusou a chave (erro 401)"_s;
        QTest::newRow("no connection") << QStringList{movies, u"Cidade de Deus"_s} << u"closed"_s << 3
                                       << u"Sem conexão com o TMDB."_s;
    }

    void exitStatus()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, environment);
        QFETCH(int, status);
        QFETCH(QString, stderrHas);
        if (environment == u"none")
            qunsetenv("ROZEVUZ_TMDB_TOKEN");
        if (environment == u"refused")
            m_tmdb->server.add(u"/3/search/movie"_s, jsonRoute(u"error_401.json"_s, 401));
        if (environment == u"closed")
            pointConfigAt(u"http://127.0.0.1:%1/3"_s.arg(LinkTestServer::closedPort()));
        const Run lookup = run(args + QStringList{u"-o"_s, m_dir.filePath(u"saida.json"_s)});
        QCOMPARE(lookup.status, status);
        QVERIFY2(lookup.err.contains(stderrHas), qPrintable(lookup.err));
        // The key must not appear on stderr, not even in the refusal message.
        QVERIFY(!lookup.err.contains(QString::fromLatin1(key)));
        // The output file exists only after a successful run. It is removed because m_dir is
        // shared by every row.
        QCOMPARE(QFile::exists(m_dir.filePath(u"saida.json"_s)), status == 0);
        QFile::remove(m_dir.filePath(u"saida.json"_s));
    }
};

QTEST_GUILESS_MAIN(TestLookupCommand)
#include "test_lookup_command.moc"
