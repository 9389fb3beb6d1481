// `rozevuz upload` end to end: the addresses it prints and its exit status.
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTextStream>

#include "core/commands/upload_command.h"
#include "image_hosts_fixture.h"

using namespace Qt::StringLiterals;
using Play = ImageHostsFixture::Play;

namespace {

// status stays -1 unless runUploadCommand returned.
struct Run
{
    int status = -1;
    QString out;
    QString err;
};

} // namespace

class TestUploadCommand : public QObject
{
    Q_OBJECT

    std::unique_ptr<ImageHostsFixture> m_hosts;

    // Runs the command in this process, with both streams writing into the result's strings. The
    // flushes are needed because QTextStream buffers, and without them the strings could still be
    // missing text.
    Run run(const QStringList &args)
    {
        Run result;
        QTextStream out(&result.out);
        QTextStream err(&result.err);
        result.status = runUploadCommand(args, out, err);
        out.flush();
        err.flush();
        return result;
    }

private slots:
    // Each test gets a fresh fixture, so upload counters and plays start over; the config adds an
    // [imagens] section with prazo=1.
    void init()
    {
        m_hosts = std::make_unique<ImageHostsFixture>();
        m_hosts->writeConfig("[imagens]\r\nprazo=1\r\n");
    }
    void cleanup() { m_hosts.reset(); }

    void printsEachAddressInOrder()
    {
        m_hosts->giveKey();
        // ImgBB takes the first; from the second on it refuses and Catbox takes them.
        m_hosts->plays = {{ImageHostsFixture::imgbbPath(), Play::GivesImage},
                          {ImageHostsFixture::catboxPath(), Play::GivesImage}};
        m_hosts->server.requests.clear();
        const Run first = run({m_hosts->picture(u"um.png"_s)});
        QCOMPARE(first.status, 0);
        // This is ImgBB's first upload, so it is address number 1 on the ibb side.
        QCOMPARE(first.out, m_hosts->addressFor(ImageHostsFixture::imgbbPath(), 1, Play::GivesImage) + u'\n');
        QCOMPARE(first.err, QString());

        // ImgBB now hands out a page address, so both later files go to Catbox. Catbox's own
        // counter starts at 1, giving its addresses 1 and 2 in the order the files were given.
        m_hosts->plays.insert(ImageHostsFixture::imgbbPath(), Play::GivesPage);
        const Run two = run({m_hosts->picture(u"dois.png"_s), m_hosts->picture(u"três.png"_s)});
        QCOMPARE(two.status, 0);
        QCOMPARE(two.out, m_hosts->addressFor(ImageHostsFixture::catboxPath(), 1, Play::GivesImage) + u'\n'
                              + m_hosts->addressFor(ImageHostsFixture::catboxPath(), 2, Play::GivesImage) + u'\n');
        QCOMPARE(two.err, QString());
    }

    // ImgBB never answers and Catbox hands out an address that answers 404. Status 1, nothing on
    // stdout, and one error line naming each host's failure in turn.
    void namesWhatFailed()
    {
        m_hosts->giveKey();
        m_hosts->plays = {{ImageHostsFixture::imgbbPath(), Play::Silent},
                          {ImageHostsFixture::catboxPath(), Play::GivesMissing}};
        const QString file = m_hosts->picture(u"quadro.png"_s);
        const Run result = run({file});
        QCOMPARE(result.status, 1);
        QCOMPARE(result.out, QString());
        QCOMPARE(result.err, file + u": não enviado: ImgBB: não respondeu a tempo; Catbox: o endereço devolvido não serve "
                                    "(Não encontrado, HTTP 404): "_s
                                 + m_hosts->addressFor(ImageHostsFixture::catboxPath(), 1, Play::GivesMissing) + u'\n');
        // The key was given, yet it must not appear in the error text.
        QVERIFY(!result.err.contains(QLatin1StringView(ImageHostsFixture::imgbbKey)));
    }

    // No key is given, so Catbox takes every upload. The same file twice gives status 0; after the
    // play becomes Refuses, the 412 reply gives status 1 with the host's reason.
    void someUploadedSomeNot()
    {
        m_hosts->plays = {{ImageHostsFixture::catboxPath(), Play::GivesImage}};
        const QString good = m_hosts->picture(u"bom.png"_s);
        const Run result = run({good, good});
        QCOMPARE(result.status, 0);
        m_hosts->plays.insert(ImageHostsFixture::catboxPath(), Play::Refuses);
        const Run refused = run({good});
        QCOMPARE(refused.status, 1);
        QVERIFY(refused.err.startsWith(good + u": não enviado: Catbox: recusou o envio: pedido incompleto (HTTP 412"_s));
    }

    // Each bad argument gives status 2, its message followed by the usage line, and no request at
    // all; a folder counts as an unreadable file.
    void badArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("no file") << QStringList() << u"rozevuz upload: nenhum arquivo a enviar\n"_s;
        QTest::newRow("missing file") << QStringList{u"/nao/existe.png"_s}
                                      << u"rozevuz upload: não é possível ler o arquivo /nao/existe.png\n"_s;
        QTest::newRow("a folder") << QStringList{u"/"_s} << u"rozevuz upload: não é possível ler o arquivo /\n"_s;
        QTest::newRow("unknown option") << QStringList{u"--public"_s} << u"rozevuz upload: opção desconhecida: --public\n"_s;
    }

    void badArguments()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const Run result = run(args);
        QCOMPARE(result.status, 2);
        QCOMPARE(result.err, message + u"uso: rozevuz upload ARQUIVO...\n"_s);
        QCOMPARE(result.out, QString());
        QVERIFY(m_hosts->server.requests.isEmpty());
    }

    // With no network module the status is 3, before any request; the fixture's destructor resets
    // the module afterwards.
    void missingNetworkModule()
    {
        setModuleMissingForTests(RunTimeModule::Network);
        const Run result = run({m_hosts->picture(u"a.png"_s)});
        QCOMPARE(result.status, 3);
        QVERIFY(result.err.startsWith(u"rozevuz upload: o módulo de rede do programa não pôde ser carregado: "_s));
        QCOMPARE(result.out, QString());
        QVERIFY(m_hosts->server.requests.isEmpty());
    }

    // The program itself: its usage text names the command, and a bad
    // argument ends it with status 2 before any network.
    void theProgramTakesTheCommand()
    {
        QProcess help;
        help.start(QStringLiteral(ROZEVUZ_BINARY), {u"--help"_s});
        QVERIFY(help.waitForFinished(30'000));
        QVERIFY(QString::fromUtf8(help.readAllStandardOutput()).contains(u"rozevuz upload ARQUIVO..."_s));

        QProcess upload;
        // The file does not exist in the fixture's folder, so the program exits with 2 before any
        // network use.
        upload.start(QStringLiteral(ROZEVUZ_BINARY), {u"upload"_s, m_hosts->dir.filePath(u"nenhum.png"_s)});
        QVERIFY(upload.waitForFinished(30'000));
        QCOMPARE(upload.exitCode(), 2);
        QVERIFY(QString::fromUtf8(upload.readAllStandardError()).startsWith(u"rozevuz upload: não é possível ler"_s));
    }
};

// Runs with a QCoreApplication, so no widgets are created.
QTEST_GUILESS_MAIN(TestUploadCommand)
#include "test_upload_command.moc"
