// Reading a release without a window: the NFO in code page 437 and the ids it
// names, the values each release tab takes from a folder, and
// `rozevuz release` with its form file, its facts and its exit status.
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include "core/form/form_file.h"
#include "core/commands/release_command.h"
#include "core/tabs/tabs.h"
#include "test_support.h"

using namespace Qt::StringLiterals;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

// Drives the release command's pieces without a window. runRelease calls runReleaseCommand with
// string-backed streams and returns its exit status and its two outputs, and fieldsOf takes the
// "fields" object from the JSON on stdout. makeMovie builds a release folder with sparse video
// parts, an NFO and a Sample folder, and several tests read it. The tests also call decodeNfo,
// findIds, readRelease, releaseFieldValues and lookupQueryOf directly, run the built program as a
// process, and pass a ReadersForKind callable to replace the readers the command would otherwise
// use.
bool makeFile(const QString &path, const QByteArray &bytes)
{
    return QDir().mkpath(QFileInfo(path).absolutePath()) && writeBytes(path, bytes);
}

// A file of `size` bytes that takes no room on the disk.
bool makeSparse(const QString &path, qint64 size)
{
    // This result is not checked on its own. If the folder is missing, open fails and the function
    // returns false.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // resize lengthens the empty file to `size` without writing data. False means the open or the
    // resize failed.
    return file.open(QIODevice::WriteOnly) && file.resize(size);
}

struct Run {
    // Stays -1 only if runReleaseCommand is never reached.
    int status = -1;
    QString out;
    QString err;
};

Run runRelease(const QStringList &args, const release::ReadersForKind &readers = {})
{
    Run run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.status = release::runReleaseCommand(args, out, err, readers);
    // QTextStream buffers its writes, and `run` is returned before the streams are destroyed, so
    // without these flushes out and err could arrive incomplete.
    out.flush();
    err.flush();
    return run;
}

QJsonObject fieldsOf(const Run &run)
{
    // If stdout is not a JSON object, this yields an empty object, so the comparison fails instead
    // of crashing.
    return QJsonDocument::fromJson(run.out.toUtf8()).object().value(u"fields"_s).toObject();
}

// A movie in two parts with its NFO, as such releases come.
QString makeMovie(const QString &root)
{
    const QString folder = root + u"/Cidade.de.Deus.2002.DVDRip.XviD.AC3-BRZ"_s;
    // The two parts add to 699 + 698 = 1397 MiB, which the form shows as "1,4 GB" (1397 / 1024 ≈
    // 1.36, rounded to one decimal).
    constexpr qint64 mb = 1024 * 1024;
    makeSparse(folder + u"/CD1/cdd-cd1.avi"_s, 699 * mb);
    makeSparse(folder + u"/CD2/cdd-cd2.avi"_s, 698 * mb);
    // "Direçao" and a box-drawing line in code page 437, an IMDb address.
    makeFile(folder + u"/brz.nfo"_s, "\xc9\xcd\xcd\xbb\r\nDire\x87" "ao: Fernando Meirelles\r\n"
                                     "http://www.imdb.com/title/tt0317248/\r\n");
    // The Sample folder is left out by the walk, so the facts list three files and not four.
    makeFile(folder + u"/Sample/cdd-sample.avi"_s, "x");
    return folder;
}

// A reader that stands for a module that is not installed.
class MissingModuleReader : public release::ReleaseReader
{
public:
    void read(release::ReleaseFacts &facts) override
    {
        // Reports a missing module instead of reading anything, which the command answers with
        // exit status 3.
        facts.missingModules.append(u"o módulo de teste não pôde ser carregado."_s);
    }
};

} // namespace

class TestReleaseCommand : public QObject
{
    Q_OBJECT

private slots:
    void nfoIsReadAsCodePage437LikeIconv()
    {
        // Builds every byte from 0x20 to 0xff except 0x7f. Line ends and control bytes are checked
        // in nfoLineEndsAndControls instead.
        QByteArray bytes;
        for (int c = 0x20; c <= 0xff; ++c) {
            if (c != 0x7f)
                bytes.append(char(c));
        }
        QProcess iconv;
        // The test needs iconv on the PATH. decodeNfo must match its code page 437 output
        // character for character.
        iconv.start(u"iconv"_s, {u"-f"_s, u"CP437"_s, u"-t"_s, u"UTF-8"_s});
        QVERIFY(iconv.waitForStarted());
        iconv.write(bytes);
        iconv.closeWriteChannel();
        QVERIFY(iconv.waitForFinished());
        QCOMPARE(iconv.exitCode(), 0);
        QCOMPARE(release::decodeNfo(bytes), QString::fromUtf8(iconv.readAllStandardOutput()));
    }

    void nfoLineEndsAndControls()
    {
        // CRLF and a lone CR both become LF. 0x01 and ESC are dropped, but the "[31m" that
        // followed ESC stays, and the tab is kept.
        QCOMPARE(release::decodeNfo("a\r\nb\rc\x01\x1b[31md\te"), u"a\nb\nc[31md\te"_s);
        // A leading UTF-8 byte order mark makes the rest decode as UTF-8, and the mark itself is
        // not in the result.
        QCOMPARE(release::decodeNfo("\xEF\xBB\xBF" "Dire\xC3\xA7\xC3\xA3o"), u"Direção"_s);
    }

    void ids_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("imdb");
        QTest::addColumn<QString>("tmdb");
        QTest::addColumn<QString>("isbn");
        QTest::addColumn<QString>("musicbrainz");
        // A null QString, the value each id keeps when nothing is found.
        const QString none;
        QTest::newRow("imdb address") << u"IMDb: http://www.imdb.com/title/tt0133093/"_s << u"tt0133093"_s << none
                                      << none << none;
        QTest::newRow("imdb id, 8 digits") << u"imdb id ....: tt10872600"_s << u"tt10872600"_s << none << none
                                           << none;
        // The tt number run together with letters on both sides yields no id.
        QTest::newRow("not an id") << u"attt0133093x"_s << none << none << none << none;
        QTest::newRow("tmdb") << u"https://www.themoviedb.org/movie/603-the-matrix"_s << none << u"603"_s << none
                              << none;
        // Hyphens are removed. The check digit holds: the weights 1,3,1,3… on 978853591484 sum to
        // 141, and (10 − 1) % 10 = 9.
        QTest::newRow("isbn-13") << u"ISBN 978-85-359-1484-9"_s << none << none << u"9788535914849"_s << none;
        // With weights 10 down to 2 on 080442957 the sum is 199, and X counts as 10, giving 209 =
        // 19 × 11, so the ISBN-10 is valid and X stays in the id.
        QTest::newRow("isbn-10 with x") << u"ISBN-10: 0-8044-2957-X"_s << none << none << u"080442957X"_s << none;
        // The same digits with check digit 0 instead of 9 fail the sum, so no ISBN is kept.
        QTest::newRow("bad check digit") << u"ISBN 978-85-359-1484-0"_s << none << none << none << none;
        QTest::newRow("musicbrainz")
            << u"https://musicbrainz.org/release/b84ee12a-09ef-421b-82de-0441a926375b"_s << none << none << none
            << u"b84ee12a-09ef-421b-82de-0441a926375b"_s;
    }
    void ids()
    {
        QFETCH(QString, text);
        release::ReleaseIds ids;
        release::findIds(text, ids);
        QTEST(ids.imdb, "imdb");
        QTEST(ids.tmdb, "tmdb");
        QTEST(ids.isbn, "isbn");
        QTEST(ids.musicbrainz, "musicbrainz");
    }

    void theMovieFormFromAFolder()
    {
        QTemporaryDir dir;
        // The tab may be named by its caption ("Filmes") as well as by its sheet name, as
        // theFactsOfAFolder does.
        const Run run = runRelease({u"Filmes"_s, makeMovie(dir.path())});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.err, QString());
        const QJsonObject expected{
            {u"edt_nomefilme"_s, u"Cidade de Deus"_s},
            {u"edt_releasefilme"_s, u"Cidade.de.Deus.2002.DVDRip.XviD.AC3-BRZ"_s},
            {u"cbb_qualidadefilme"_s, u"DVDRip"_s},
            {u"cbb_midiasfilme"_s, u"2 CD's"_s},
            {u"edt_tamanhofilme"_s, u"1,4 GB"_s},
            {u"cbb_videocodecfilme"_s, u"XviD"_s},
            {u"cbb_audiocodecfilme"_s, u"AC3"_s},
        };
        QCOMPARE(fieldsOf(run), expected);
        // The compose command's reader takes it as it is.
        FormFile form;
        QString error;
        QVERIFY2(parseFormFile(run.out.toUtf8(), form, error), qPrintable(error));
        QCOMPARE(form.tab->sheetName, u"tbs_filmes"_s);
        // "2 CD's" is item 1 of the media combo box, so the value is stored as that index.
        QCOMPARE(form.form.selectedIndex(u"cbb_midiasfilme"_s), 1);
        QCOMPARE(form.form.text(u"edt_nomefilme"_s), u"Cidade de Deus"_s);
    }

    void theFactsOfAFolder()
    {
        QTemporaryDir dir;
        const Run run = runRelease({u"tbs_filmes"_s, makeMovie(dir.path()), u"--facts"_s});
        QCOMPARE(run.status, 0);
        const QJsonObject facts = QJsonDocument::fromJson(run.out.toUtf8()).object();
        const QJsonObject name = facts.value(u"name"_s).toObject();
        QCOMPARE(name.value(u"title"_s).toString(), u"Cidade de Deus"_s);
        QCOMPARE(name.value(u"year"_s).toInt(), 2002);
        QCOMPARE(name.value(u"group"_s).toString(), u"BRZ"_s);
        // Keys the name does not supply are left out of the JSON, not written as empty values.
        QVERIFY(!name.contains(u"season"_s));
        QVERIFY(!name.contains(u"resolution"_s));
        QCOMPARE(facts.value(u"ids"_s).toObject(), QJsonObject({{u"imdb"_s, u"tt0317248"_s}}));
        const QJsonArray files = facts.value(u"files"_s).toArray();
        QCOMPARE(files.size(), 3);
        // Paths are relative to the release folder with '/' separators, and brz.nfo sorts before
        // CD1 in name order.
        QCOMPARE(files.at(0).toObject().value(u"path"_s).toString(), u"brz.nfo"_s);
        QCOMPARE(files.at(1).toObject().value(u"path"_s).toString(), u"CD1/cdd-cd1.avi"_s);
        // JSON numbers come back as double, hence the comparison with 699 MiB as a double.
        QCOMPARE(files.at(1).toObject().value(u"size"_s).toDouble(), 699.0 * 1024 * 1024);
        QCOMPARE(facts.value(u"nfo"_s).toString(), u"brz.nfo"_s);
    }

    void theNfoIsOfferedButNeverTicked()
    {
        QTemporaryDir dir;
        // An empty reader list, so only the command's own reading of the folder runs.
        const release::ReleaseFacts facts = release::readRelease(makeMovie(dir.path()), {});
        // The box-drawing bytes and the ç decode through code page 437, and the CRLF line ends
        // become LF.
        QVERIFY(facts.nfoText.startsWith(u"╔══╗\nDireçao: Fernando Meirelles\n"_s));
        const QList<release::FieldValue> values = release::releaseFieldValues(*findTab(u"tbs_filmes"_s), facts);
        const auto nfo = std::find_if(values.begin(), values.end(), [](const release::FieldValue &value) {
            return value.field == u"mem_informacoesfilme"_s;
        });
        QVERIFY(nfo != values.end());
        // The NFO text is given as a value to offer, not one set in the form.
        QVERIFY(nfo->offerOnly);
        QCOMPARE(nfo->value, facts.nfoText);
        // For the movie tab, the lookup query is the IMDb id found in the NFO.
        QCOMPARE(release::lookupQueryOf(*findTab(u"tbs_filmes"_s), facts), u"tt0317248"_s);
    }

    void eachTabTakesWhatTheNameSays_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QJsonObject>("fields");
        QTest::addColumn<QString>("query");
        QTest::newRow("series") << u"tbs_seriados"_s << u"Lost.S02E05.HDTV.XviD-LOL"_s << u"lost.205.avi"_s
                                << QJsonObject{{u"edt_nomeseriado"_s, u"Lost"_s},
                                               {u"edt_temporadaseriado"_s, u"2ª Temporada, Episódio 5"_s},
                                               {u"edt_releaseseriado"_s, u"Lost.S02E05.HDTV.XviD-LOL"_s},
                                               {u"cbb_qualidadeseriado"_s, u"HDTV"_s},
                                               {u"cbb_midiasseriado"_s, u"1 CD"_s},
                                               {u"edt_tamanhoseriado"_s, u"350 MB"_s},
                                               {u"cbb_videocodecseriado"_s, u"XviD"_s}}
                                << u"Lost"_s;
        QTest::newRow("concert") << u"tbs_shows"_s << u"Legiao Urbana - Acustico MTV (1999) DVDR"_s
                                 << u"VIDEO_TS.VOB"_s
                                 << QJsonObject{{u"edt_nomeshow"_s, u"Legiao Urbana"_s},
                                                {u"edt_showshow"_s, u"Acustico MTV"_s},
                                                {u"edt_releaseshow"_s, u"Legiao Urbana - Acustico MTV (1999) DVDR"_s},
                                                {u"cbb_qualidadeshow"_s, u"DVD-R"_s},
                                                {u"cbb_midiasshow"_s, u"1 CD"_s},
                                                {u"edt_tamanhoshow"_s, u"350 MB"_s}}
                                 << QString();
        QTest::newRow("software") << u"tbs_programas"_s << u"Editor de Fotos v10.2 x64"_s << u"setup.exe"_s
                                  << QJsonObject{{u"edt_nomeprograma"_s, u"Editor de Fotos"_s},
                                                 {u"edt_versaoprograma"_s, u"10.2"_s},
                                                 {u"edt_tamanhoprograma"_s, u"350 MB"_s},
                                                 {u"cbb_midiasprograma"_s, u"1 CD"_s},
                                                 {u"cbb_sistemaprograma"_s, u"Windows"_s}}
                                  << QString();
        QTest::newRow("console game") << u"tbs_jogospc"_s << u"God.of.War.II.PAL.PS2-GRP"_s << u"gow2.iso"_s
                                      << QJsonObject{{u"rbt_jogoc"_s, true},
                                                     {u"cbb_consolejogo"_s, u"PlayStation 2"_s},
                                                     {u"edt_nomejogo"_s, u"God of War II"_s},
                                                     {u"edt_tamanhojogo"_s, u"350 MB"_s},
                                                     {u"cbb_midiasjogo"_s, u"1 CD"_s}}
                                      << u"God of War II"_s;
        QTest::newRow("pc game") << u"tbs_jogospc"_s << u"Need.for.Speed.Most.Wanted.PC.DVD-RELOADED"_s
                                 << u"setup.exe"_s
                                 << QJsonObject{{u"rbt_jogopc"_s, true},
                                                {u"edt_sistemajogo"_s, u"Windows"_s},
                                                {u"edt_nomejogo"_s, u"Need for Speed Most Wanted"_s},
                                                {u"edt_tamanhojogo"_s, u"350 MB"_s},
                                                {u"cbb_midiasjogo"_s, u"1 CD"_s}}
                                 << u"Need for Speed Most Wanted"_s;
        QTest::newRow("album") << u"tbs_musicas"_s << u"Chico Buarque - Construção (1971) [MP3]"_s << u"01.mp3"_s
                               << QJsonObject{{u"edt_nomemusica"_s, u"Chico Buarque"_s},
                                              {u"edt_albummusica"_s, u"Construção"_s},
                                              {u"cbb_codecmusica"_s, u"MP3"_s},
                                              {u"edt_tamanhomusica"_s, u"350 MB"_s},
                                              {u"edt_anomusica"_s, u"1971"_s}}
                               << u"Chico Buarque - Construção"_s;
        QTest::newRow("book") << u"tbs_ebooks"_s << u"Dom Casmurro (1899)"_s << u"dom-casmurro.pdf"_s
                              << QJsonObject{{u"edt_nomeebook"_s, u"Dom Casmurro"_s},
                                             {u"edt_anoebook"_s, u"1899"_s},
                                             {u"edt_formatoebook"_s, u"PDF"_s},
                                             {u"edt_tamanhoebook"_s, u"350 MB"_s}}
                              << u"Dom Casmurro"_s;
        QTest::newRow("magazine") << u"tbs_revistas"_s << u"Revista Exemplo 2010"_s << u"edicao.cbz"_s
                                  << QJsonObject{{u"edt_nomerev"_s, u"Revista Exemplo"_s},
                                                 {u"edt_lancamentorev"_s, u"2010"_s},
                                                 {u"edt_formatorev"_s, u"CBZ"_s},
                                                 {u"edt_tamanhorev"_s, u"350 MB"_s}}
                                  << QString();
    }
    void eachTabTakesWhatTheNameSays()
    {
        QFETCH(QString, sheet);
        QFETCH(QString, name);
        QFETCH(QString, fileName);
        QTemporaryDir dir;
        // Every row uses one 350 MiB sparse file, which is why each row that has a size shows "350
        // MB" and a single CD.
        QVERIFY(makeSparse(dir.path() + u'/' + name + u'/' + fileName, 350 * 1024 * 1024));
        const Run run = runRelease({sheet, dir.path() + u'/' + name});
        QCOMPARE(run.status, 0);
        QTEST(fieldsOf(run), "fields");
        // readRelease is called again without the command to get the facts for lookupQueryOf. An
        // empty expected query means the tab has no query for that release.
        const release::ReleaseFacts facts = release::readRelease(dir.path() + u'/' + name, {});
        QTEST(release::lookupQueryOf(*findTab(sheet), facts), "query");
    }

    void theFormGoesToTheFileGiven()
    {
        QTemporaryDir dir;
        const QString output = dir.path() + u"/form.json"_s;
        const Run run = runRelease({u"Filmes"_s, makeMovie(dir.path()), u"-o"_s, output});
        QCOMPARE(run.status, 0);
        // With -o the form goes only to the file, and nothing is printed on stdout.
        QCOMPARE(run.out, QString());
        const QJsonObject form = QJsonDocument::fromJson(readBytes(output)).object();
        QCOMPARE(form.value(u"tab"_s).toString(), u"tbs_filmes"_s);
        QCOMPARE(form.value(u"fields"_s).toObject().value(u"edt_nomefilme"_s).toString(), u"Cidade de Deus"_s);
    }

    void exitStatus_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // Each usage or path error exits with status 2 and writes only to stderr.
        QTest::newRow("no path") << QStringList{u"Filmes"_s} << 2 << u"uso: rozevuz release"_s;
        QTest::newRow("no release tab") << QStringList{u"tbs_noticias"_s, u"/tmp"_s} << 2
                                        << u"a aba não lê arquivos de um release"_s;
        QTest::newRow("unknown option") << QStringList{u"Filmes"_s, u"/tmp"_s, u"--x"_s} << 2
                                        << u"argumento inesperado: --x"_s;
        QTest::newRow("missing path") << QStringList{u"Filmes"_s, u"/nada/aqui"_s} << 2
                                      << u"/nada/aqui não existe."_s;
    }
    void exitStatus()
    {
        QFETCH(QStringList, args);
        const Run run = runRelease(args);
        QTEST(run.status, "status");
        QFETCH(QString, message);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QCOMPARE(run.out, QString());
    }

    void theProgramTakesTheCommand()
    {
        QProcess help;
        // ROZEVUZ_BINARY is a path given by the build. The 30-second waits keep a hung process
        // from stalling the suite.
        help.start(QStringLiteral(ROZEVUZ_BINARY), {u"--help"_s});
        QVERIFY(help.waitForFinished(30'000));
        QVERIFY(QString::fromUtf8(help.readAllStandardOutput()).contains(u"rozevuz release ABA CAMINHO"_s));

        QTemporaryDir dir;
        QProcess release;
        release.start(QStringLiteral(ROZEVUZ_BINARY), {u"release"_s, u"Filmes"_s, makeMovie(dir.path()), u"--facts"_s});
        QVERIFY(release.waitForFinished(30'000));
        QCOMPARE(release.exitCode(), 0);
        const QJsonObject facts = QJsonDocument::fromJson(release.readAllStandardOutput()).object();
        QCOMPARE(facts.value(u"name"_s).toObject().value(u"title"_s).toString(), u"Cidade de Deus"_s);
    }

    void aMissingModuleExitsWithThree()
    {
        QTemporaryDir dir;
        // The callable ignores the release kind and always returns one MissingModuleReader.
        const auto readers = [](release::ReleaseKind) {
            release::ReleaseReaders list;
            list.push_back(std::make_unique<MissingModuleReader>());
            return list;
        };
        const Run run = runRelease({u"Filmes"_s, makeMovie(dir.path())}, readers);
        // Status 3 marks a missing module. Its message goes to stderr, and no form is printed.
        QCOMPARE(run.status, 3);
        QVERIFY(run.err.contains(u"o módulo de teste não pôde ser carregado."_s));
        QCOMPARE(run.out, QString());
    }
};

QTEST_GUILESS_MAIN(TestReleaseCommand)
#include "test_release_command.moc"
