// The upload queue against both image hosts played on 127.0.0.1: the next
// host when one fails, no address kept that does not answer as a picture.
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>

#include "core/upload/hosts.h"
#include "core/upload/image_host.h"
#include "core/upload/upload_queue.h"
#include "image_hosts_fixture.h"

using namespace Qt::StringLiterals;
using Play = ImageHostsFixture::Play;

// Drives upload::UploadQueue against an ImageHostsFixture that plays ImgBB and Catbox on a local
// server, with each host's behaviour set per upload path through `plays`. Most slots go through
// uploadAll, which builds a fresh queue, waits for finished and returns its per-file results. The
// other slots build the queue themselves to watch sent, fileDone, cancel or a second start on the
// same object. A few call a host's read() directly with a hand-built lookup::Reply, so message and
// address parsing are checked with no network at all. The macro here lets Play be used as a QTest
// data column and fetched with QFETCH.
Q_DECLARE_METATYPE(ImageHostsFixture::Play)

class TestUploadQueue : public QObject
{
    Q_OBJECT

    std::unique_ptr<ImageHostsFixture> m_hosts;

    // A multipart body with its boundary (its first line's) made a word.
    static QByteArray withoutBoundary(QByteArray body)
    {
        // The first line of a multipart body is "--" plus the boundary, so the text before the
        // first CRLF with its first two bytes dropped is the boundary: "--abc123\r\n..." gives
        // "abc123".
        const QByteArray boundary = body.left(body.indexOf("\r\n")).mid(2);
        // Every occurrence is replaced, so two bodies that differ only in their boundaries compare
        // equal. An empty boundary leaves the body as it is, because replacing an empty pattern
        // would touch every position.
        return boundary.isEmpty() ? body : body.replace(boundary, "BOUNDARY");
    }

    // Runs the queue over `files` until it ends.
    QList<upload::UploadQueue::FileResult> uploadAll(const QStringList &files, QStringList *failuresSeen = nullptr)
    {
        // A new queue for each call, so no state from an earlier run reaches this one.
        upload::UploadQueue queue;
        // The run has to end within the 10 000 ms wait below, so these timeouts bound how long a
        // Silent host can hold it.
        queue.setTimeouts(400, 2000);
        // Both spies exist before start(), so signals emitted while start() is still running are
        // counted too.
        QSignalSpy finished(&queue, &upload::UploadQueue::finished);
        QSignalSpy failed(&queue, &upload::UploadQueue::hostFailed);
        QString error;
        // A failed start is only warned about. The empty or partial results are still returned,
        // and the caller's QCOMPAREs decide.
        if (!queue.start(files, &error))
            qWarning("the queue did not start: %s", qPrintable(error));
        // wait() only counts signals that arrive after it is called. A finished that was already
        // caught inside start() shows only in the spy's count, and then no warning is given.
        if (!finished.wait(10'000) && finished.isEmpty())
            qWarning("the queue did not finish");
        if (failuresSeen) {
            // The second argument of hostFailed is the failure text. fallsThroughToTheNextHost
            // compares these texts, in emission order, with the failures stored in the result.
            for (const QList<QVariant> &signal : std::as_const(failed))
                failuresSeen->append(signal.at(1).toString());
        }
        // Copied out while the queue still exists, since the queue is destroyed on return.
        return queue.results();
    }

private slots:
    // A fresh fixture for each slot, so plays and the server's recorded requests of one slot do
    // not carry into the next.
    void init() { m_hosts = std::make_unique<ImageHostsFixture>(); }
    void cleanup() { m_hosts.reset(); }

    void fallsThroughToTheNextHost_data()
    {
        // Each host's Play, keyed later by that host's upload path.
        QTest::addColumn<Play>("imgbb");
        QTest::addColumn<Play>("catbox");
        QTest::addColumn<QString>("takenBy");      // the host whose address is kept, or empty
        // Each entry is only a prefix, checked with startsWith, so rows can name the start of a
        // message and leave its tail unchecked.
        QTest::addColumn<QStringList>("failures"); // each failure's start, in order

        // ImgBB comes first in the default order, so Catbox is never asked in this row.
        QTest::newRow("ImgBB takes it") << Play::GivesImage << Play::GivesImage << u"ImgBB"_s << QStringList();
        // With a key given, ImgBB's refusal carries the status and the server's own words, and the
        // queue moves on to Catbox.
        QTest::newRow("ImgBB refuses") << Play::Refuses << Play::GivesImage << u"Catbox"_s
                                       << QStringList{u"ImgBB: recusou o envio: pedido inválido (HTTP 400; o servidor disse: Invalid API v1 key.)"_s};
        QTest::newRow("ImgBB's reply is not its JSON") << Play::BadReply << Play::GivesImage << u"Catbox"_s
                                                       << QStringList{u"ImgBB: resposta ilegível"_s};
        // The returned address is fetched back, and a 404 there counts as ImgBB's failure even
        // though its upload reply was good.
        QTest::newRow("ImgBB's address answers 404")
            << Play::GivesMissing << Play::GivesImage << u"Catbox"_s
            << QStringList{u"ImgBB: o endereço devolvido não serve (Não encontrado, HTTP 404)"_s};
        QTest::newRow("ImgBB's address is a page")
            << Play::GivesPage << Play::GivesImage << u"Catbox"_s
            << QStringList{u"ImgBB: o endereço devolvido não serve (Não é imagem, text/html)"_s};
        QTest::newRow("ImgBB never answers") << Play::Silent << Play::GivesImage << u"Catbox"_s
                                             << QStringList{u"ImgBB: não respondeu a tempo"_s};
        // When the last host fails too, no host takes the file: takenBy is empty and both failures
        // are kept, in the order the hosts were asked.
        QTest::newRow("Catbox's reply is no address")
            << Play::Refuses << Play::BadReply << QString()
            << QStringList{u"ImgBB: recusou o envio"_s, u"Catbox: resposta sem endereço de imagem"_s};
        QTest::newRow("both refuse") << Play::Refuses << Play::Refuses << QString()
                                     << QStringList{u"ImgBB: recusou o envio"_s,
                                                    u"Catbox: recusou o envio: pedido incompleto (HTTP 412; o servidor disse: No files given.)"_s};
        // Both uploads "succeed", but neither address answers as a picture, so both count as
        // failures and no address is kept.
        QTest::newRow("both give broken addresses")
            << Play::GivesPage << Play::GivesMissing << QString()
            << QStringList{u"ImgBB: o endereço devolvido não serve (Não é imagem"_s,
                           u"Catbox: o endereço devolvido não serve (Não encontrado"_s};
    }

    void fallsThroughToTheNextHost()
    {
        QFETCH(Play, imgbb);
        QFETCH(Play, catbox);
        QFETCH(QString, takenBy);
        QFETCH(QStringList, failures);
        // ImgBB is only asked when a key is present (see keyAndOrder), so every row here gives
        // one.
        m_hosts->giveKey();
        // Keyed by upload path, since the fixture chooses each reply from the path the request was
        // sent to.
        m_hosts->plays = {{ImageHostsFixture::imgbbPath(), imgbb}, {ImageHostsFixture::catboxPath(), catbox}};

        QStringList seen;
        const auto results = uploadAll({m_hosts->picture(u"quadro.png"_s)}, &seen);

        // One file in, one result out, whether or not any host took it.
        QCOMPARE(results.size(), 1);
        const upload::UploadQueue::FileResult &result = results.first();
        QCOMPARE(result.host, takenBy);
        if (takenBy.isEmpty()) {
            QVERIFY(result.address.isEmpty());
        } else {
            // The expected address is the fixture's address for that host's first upload. Catbox's
            // only upload is number 1 even when ImgBB was asked before it.
            const QString hostPath = takenBy == u"ImgBB" ? ImageHostsFixture::imgbbPath() : ImageHostsFixture::catboxPath();
            QCOMPARE(result.address.toString(), m_hosts->addressFor(hostPath, 1, Play::GivesImage));
        }
        QCOMPARE(result.failures.size(), failures.size());
        // Ties the hostFailed signals to the stored failures: same texts, same order.
        QCOMPARE(seen, result.failures);
        for (qsizetype i = 0; i < failures.size(); ++i)
            QVERIFY2(result.failures.at(i).startsWith(failures.at(i)), qPrintable(result.failures.at(i)));
        // Catbox is asked only when ImgBB failed.
        QCOMPARE(m_hosts->uploadsTo(ImageHostsFixture::catboxPath()).size(), imgbb == Play::GivesImage ? 0 : 1);
    }

    // A host's own words are cut to one short line, whatever it sends.
    void aHostsWordsAreOneShortLine_data()
    {
        // Host id in lower case, as findHost is called with it.
        QTest::addColumn<QString>("host");
        QTest::addColumn<QByteArray>("body");
        // JSON's escapes for CR, LF and ESC in ImgBB's message; the bytes themselves from Catbox.
        QTest::newRow("ImgBB's error message")
            << u"imgbb"_s
            << "{\"status_code\":400,\"error\":{\"message\":\"" + QByteArray("linha\\r\\n\\u001b[31m").repeated(300)
                   + "\"}}";
        // 300 repeats of 14 bytes, about 4 200 bytes with a CR, LF and ESC in each repeat, far
        // beyond the length the message is cut to.
        QTest::newRow("Catbox's text") << u"catbox"_s << QByteArray("linha\r\n\x1b[31m").repeated(300);
    }

    void aHostsWordsAreOneShortLine()
    {
        QFETCH(QString, host);
        QFETCH(QByteArray, body);
        // A reply built by hand, so read() is tested on its own without any request.
        lookup::Reply reply;
        reply.status = 400;
        reply.body = body;
        // Status 400 makes read() report a refusal whose problem text quotes the body.
        const QString problem = upload::findHost(host)->read(reply).problem;
        QVERIFY2(problem.startsWith(u"recusou o envio"_s) && problem.contains(u"HTTP 400"_s), qPrintable(problem));
        // Between the words, the run of CR, LF and ESC has to become exactly one space, while the
        // printable "[31m" after ESC stays.
        QVERIFY2(problem.contains(u"linha [31mlinha"_s), qPrintable(problem));
        // The host's words are cut to about 120 characters, whatever it sent.
        QVERIFY2(problem.size() < 220, qPrintable(problem));
        // Nothing below U+0020 may remain, so no CR, LF, ESC or other control character gets
        // through.
        for (const QChar c : problem)
            QVERIFY2(c.unicode() >= 0x20, qPrintable(problem));
    }

    // An answer that is no plain web address never reaches a field.
    void anAddressThatIsNoWebAddressIsRefused_data()
    {
        QTest::addColumn<QByteArray>("answer");
        // Each row starts, or fails to start, in a way that must not be taken as a picture
        // address: trailing forum markup, an inner blank, a script scheme, a local file scheme.
        QTest::newRow("forum tags") << "https://files.catbox.moe/a.png[/td2col][url=http://x]"_ba;
        QTest::newRow("a blank") << "https://files.catbox.moe/a b.png"_ba;
        QTest::newRow("javascript") << "javascript:alert(1)"_ba;
        QTest::newRow("file") << "file:///etc/passwd"_ba;
    }

    // A status of 200 makes Catbox's read() treat the whole body as the returned address.
    void anAddressThatIsNoWebAddressIsRefused()
    {
        QFETCH(QByteArray, answer);
        lookup::Reply reply;
        reply.status = 200;
        reply.body = answer;
        // Refused already at reading, so no address is ever fetched back or handed on.
        const upload::HostAnswer read = upload::findHost(u"catbox"_s)->read(reply);
        // An empty address and a problem beginning with the no-image-address message are expected
        // together.
        QVERIFY(read.address.isEmpty());
        QVERIFY2(read.problem.startsWith(u"resposta sem endereço de imagem"_s), qPrintable(read.problem));
    }

    // What each host is sent: its documented fields, the program's name,
    // and the key in the body only.
    void sendsEachHostItsDocumentedForm()
    {
        m_hosts->giveKey();
        // ImgBB refuses so that Catbox is asked as well, giving exactly one captured request from
        // each host.
        m_hosts->plays = {{ImageHostsFixture::imgbbPath(), Play::Refuses},
                          {ImageHostsFixture::catboxPath(), Play::GivesImage}};
        // The picture holds CR, LF and NUL bytes, and the _ba literal keeps the embedded NUL. Each
        // form part must therefore carry the bytes unchanged between its headers and its closing
        // CRLF.
        const QByteArray picture = "\x89PNG\r\n\x1a\n bytes da imagem \x00\x01\x02"_ba;
        uploadAll({m_hosts->picture(u"capa.png"_s, picture)});

        const auto toImgbb = m_hosts->uploadsTo(ImageHostsFixture::imgbbPath());
        const auto toCatbox = m_hosts->uploadsTo(ImageHostsFixture::catboxPath());
        QCOMPARE(toImgbb.size(), 1);
        QCOMPARE(toCatbox.size(), 1);
        // ImgBB's key travels as its own form field named "key".
        QVERIFY(toImgbb.first().body.contains(QByteArray(QByteArray("name=\"key\"\r\n\r\n") + ImageHostsFixture::imgbbKey + "\r\n")));
        QVERIFY(toImgbb.first().body.contains(
            QByteArray("name=\"image\"; filename=\"capa.png\"\r\nContent-Type: image/png\r\n\r\n" + picture + "\r\n")));
        // Catbox's form needs reqtype=fileupload next to the file part.
        QVERIFY(toCatbox.first().body.contains("name=\"reqtype\"\r\n\r\nfileupload\r\n"));
        QVERIFY(toCatbox.first().body.contains(
            QByteArray("name=\"fileToUpload\"; filename=\"capa.png\"\r\nContent-Type: image/png\r\n\r\n" + picture
                       + "\r\n")));
        // The ImgBB key must not leak into Catbox's request.
        QVERIFY(!toCatbox.first().body.contains(ImageHostsFixture::imgbbKey));
        for (const auto &request : {toImgbb.first(), toCatbox.first()}) {
            // Each request's User-Agent has to begin with this name and a slash.
            QVERIFY(request.userAgent.startsWith("RozevuzIdArurora/"));
            // The key must not appear in either request's path, so it never goes in a query
            // string.
            QVERIFY(!request.path.contains(QLatin1StringView(ImageHostsFixture::imgbbKey)));
        }
    }

    // The body streamed from the file is, byte for byte, what curl sends for
    // the same form (each with its own boundary).
    void sendsWhatCurlSends()
    {
        const QString curl = QStandardPaths::findExecutable(u"curl"_s);
        // Skipped, not failed, where curl is not found on PATH.
        if (curl.isEmpty())
            QSKIP("curl is not installed");
        // Only Catbox is played, and this slot gives no key, so the queue's single upload goes to
        // Catbox.
        m_hosts->plays = {{ImageHostsFixture::catboxPath(), Play::GivesImage}};
        QByteArray picture = "\x89PNG\r\n\x1a\n"_ba;
        // Each step appends the decimal text of i*7919 and one byte i % 256, so every byte value,
        // NUL and CR/LF included, appears before the picture passes 300 000 bytes. i stays near 40
        // 000, so i*7919 stays within int.
        for (int i = 0; picture.size() < 300'000; ++i)
            picture += QByteArray::number(i * 7919) + char(i % 256);
        const QString path = m_hosts->picture(u"capa.png"_s, picture);
        // The queue's request is recorded first; curl's request below is the second one to the
        // same path.
        QCOMPARE(uploadAll({path}).first().host, u"Catbox"_s);

        QProcess process;
        QSignalSpy finished(&process, &QProcess::finished);
        // -s and -o /dev/null keep curl quiet and drop the reply. The empty "Expect:" header stops
        // curl from adding Expect: 100-continue to a large POST. The two -F parts mirror Catbox's
        // form, with the same file name and type.
        process.start(curl, {u"-s"_s, u"-o"_s, u"/dev/null"_s, u"-H"_s, u"Expect:"_s, u"-F"_s, u"reqtype=fileupload"_s,
                             u"-F"_s, u"fileToUpload=@"_s + path + u";filename=capa.png;type=image/png"_s,
                             m_hosts->server.url(ImageHostsFixture::catboxPath())});
        // Waits up to 20 seconds for curl to exit before its exit code is read.
        QVERIFY(finished.wait(20'000));
        QCOMPARE(process.exitCode(), 0);
        const auto uploads = m_hosts->uploadsTo(ImageHostsFixture::catboxPath());
        QCOMPARE(uploads.size(), 2);
        // The two bodies must be byte-identical once each boundary is replaced by the same word.
        QCOMPARE(withoutBoundary(uploads.at(0).body), withoutBoundary(uploads.at(1).body));
        // Guards against both bodies matching without the file's bytes in them.
        QVERIFY(uploads.at(0).body.contains(picture));
    }

    void neverRepeatsTheKey()
    {
        m_hosts->giveKey();
        // ImgBB's refusal text contains the key itself; Catbox refuses too, so exactly two
        // failures are recorded.
        m_hosts->plays = {{ImageHostsFixture::imgbbPath(), Play::RefusesEchoingKey},
                          {ImageHostsFixture::catboxPath(), Play::Refuses}};
        const auto results = uploadAll({m_hosts->picture(u"a.png"_s)});
        QCOMPARE(results.first().failures.size(), 2);
        // The key inside the host's words is shown as "***" in the stored failure.
        QCOMPARE(results.first().failures.first(), u"ImgBB: recusou o envio: pedido inválido (HTTP 400; o servidor disse: bad key ***)"_s);
    }

    void keyAndOrder_data()
    {
        QTest::addColumn<bool>("keyInEnvironment");
        // Written to config.ini as the ordem entry of the [imagens] section; an empty value writes
        // no config.
        QTest::addColumn<QByteArray>("order");     // [imagens] ordem; empty: none written
        // Host upload paths in the order the queue sends its POSTs.
        QTest::addColumn<QStringList>("askedHosts"); // the upload paths, in the order asked
        QTest::addColumn<QString>("takenBy");

        const QString ibb = ImageHostsFixture::imgbbPath();
        const QString cbx = ImageHostsFixture::catboxPath();
        QTest::newRow("default order, key given") << true << QByteArray() << QStringList{ibb, cbx} << u"Catbox"_s;
        // Without a key ImgBB is left out entirely: no request at all, not a refused one.
        QTest::newRow("no key: ImgBB skipped") << false << QByteArray() << QStringList{cbx} << u"Catbox"_s;
        QTest::newRow("Catbox first") << true << QByteArray("catbox,imgbb") << QStringList{cbx, ibb} << u"ImgBB"_s;
        // The names are trimmed and matched without regard to case, and the unknown "postimg" is
        // dropped, so the order comes out as Catbox, then ImgBB.
        QTest::newRow("spaces, case and unknown names")
            << true << QByteArray(" Catbox , postimg, IMGBB ") << QStringList{cbx, ibb} << u"ImgBB"_s;
        // The only host listed needs a key that is missing, so no request goes out, no host takes
        // the file, and the missing-key failure is the only one.
        QTest::newRow("ImgBB alone, without key") << false << QByteArray("imgbb") << QStringList{} << QString();
    }

    // Each host refuses here except the second asked, which takes it.
    void keyAndOrder()
    {
        QFETCH(bool, keyInEnvironment);
        QFETCH(QByteArray, order);
        QFETCH(QStringList, askedHosts);
        QFETCH(QString, takenBy);
        if (keyInEnvironment)
            m_hosts->giveKey();
        // CRLF line ends, the same as those checked in the config.ini that the settings window
        // saves.
        if (!order.isEmpty())
            m_hosts->writeConfig("[imagens]\r\nordem=" + order + "\r\n");
        // With two hosts asked, the first one refuses and the second gives an image. With one or
        // none, both hosts play GivesImage, so a lone Catbox still takes the file.
        const bool twoHosts = askedHosts.size() == 2;
        for (const QString &path : {ImageHostsFixture::imgbbPath(), ImageHostsFixture::catboxPath()})
            m_hosts->plays.insert(path, twoHosts && path == askedHosts.first() ? Play::Refuses : Play::GivesImage);

        const auto results = uploadAll({m_hosts->picture(u"a.png"_s)});

        QStringList asked;
        // Only POSTs are uploads; any other requests the server recorded are left out of the order
        // check.
        for (const LinkTestServer::Request &request : std::as_const(m_hosts->server.requests)) {
            if (request.method == "POST")
                asked.append(request.path);
        }
        QCOMPARE(asked, askedHosts);
        QCOMPARE(results.first().host, takenBy);
        // No host was asked at all, so the file's only failure is ImgBB's missing key.
        if (askedHosts.isEmpty())
            QCOMPARE(results.first().failures,
                     QStringList{u"ImgBB: sem chave (informe-a em Formulário > Configurar envio de imagens...)"_s});
    }

    // A queue kept open (the window's) takes the order saved since its last run.
    void readsTheOrderAtEachRun()
    {
        m_hosts->giveKey();
        // Both hosts accept, so whichever host is first in the saved order takes the file.
        m_hosts->plays = {{ImageHostsFixture::imgbbPath(), Play::GivesImage},
                          {ImageHostsFixture::catboxPath(), Play::GivesImage}};
        // One queue object reused for both runs. The second run must read ordem again rather than
        // keep what it read the first time.
        upload::UploadQueue queue;
        QSignalSpy finished(&queue, &upload::UploadQueue::finished);
        QString error;
        // The first pass writes ordem=catbox and expects Catbox; the second writes ordem=imgbb and
        // expects ImgBB.
        for (const QByteArray &first : {QByteArray("catbox"), QByteArray("imgbb")}) {
            m_hosts->writeConfig("[imagens]\r\nordem=" + first + "\r\n");
            QVERIFY(queue.start({m_hosts->picture(u"a.png"_s)}, &error));
            // The spy keeps its earlier signal, but wait() only returns true for a new one, so
            // each pass waits for its own run.
            QVERIFY(finished.wait(5000));
            QCOMPARE(queue.results().first().host, first == "imgbb" ? u"ImgBB"_s : u"Catbox"_s);
        }
    }

    // Several files go one after the other, each address in its file's place.
    void keepsTheFilesOrder()
    {
        // No key is given, so ImgBB is skipped and every upload goes to Catbox.
        m_hosts->plays = {{ImageHostsFixture::catboxPath(), Play::GivesImage}};
        // Files include a non-ASCII name, a path that was never created, and a JPEG by its leading
        // bytes.
        const QStringList files{m_hosts->picture(u"1.png"_s), m_hosts->picture(u"ção 2.png"_s),
                                m_hosts->dir.filePath(u"não existe.png"_s), m_hosts->picture(u"3.jpg"_s, "\xff\xd8\xff jpeg")};
        const auto results = uploadAll(files);
        // The unreadable file still gets its own slot, so results stay aligned with the input
        // list.
        QCOMPARE(results.size(), 4);
        QCOMPARE(results.at(0).address.toString(), m_hosts->addressFor(ImageHostsFixture::catboxPath(), 1, Play::GivesImage));
        QCOMPARE(results.at(1).address.toString(), m_hosts->addressFor(ImageHostsFixture::catboxPath(), 2, Play::GivesImage));
        // The missing file sends nothing to Catbox, so 3.jpg is Catbox's third upload and gets
        // address 3, not 4.
        QVERIFY(results.at(2).address.isEmpty());
        QVERIFY(results.at(2).failures.first().startsWith(u"não foi possível ler o arquivo"_s));
        QCOMPARE(results.at(3).address.toString(), m_hosts->addressFor(ImageHostsFixture::catboxPath(), 3, Play::GivesImage));
        const auto uploads = m_hosts->uploadsTo(ImageHostsFixture::catboxPath());
        // Catbox's second upload is ção 2.png, and its filename parameter carries the name as
        // UTF-8.
        QVERIFY(uploads.at(1).body.contains(QByteArray("filename=\"" + u"ção 2.png"_s.toUtf8() + '"')));
        // Catbox's third upload is 3.jpg, and it is typed as image/jpeg.
        QVERIFY(uploads.at(2).body.contains("Content-Type: image/jpeg"));
    }

    // Each file's progress is told as its body goes out, up to the whole of
    // it, before the file is done; a big picture goes in several steps.
    void tellsHowMuchOfEachFileHasGoneOut()
    {
        m_hosts->plays = {{ImageHostsFixture::catboxPath(), Play::GivesImage}};
        // A little over 4 MiB, enough for the progress to be reported in more than one step.
        const QByteArray big = "\x89PNG\r\n\x1a\n" + QByteArray(4 * 1024 * 1024, 'p');
        upload::UploadQueue queue;
        // The first timeout is longer here than in uploadAll, so the big body has time to go out.
        queue.setTimeouts(5000, 2000);
        QSignalSpy finished(&queue, &upload::UploadQueue::finished);
        // Progress and completion are kept in one list in arrival order; a fileDone is recorded as
        // percent -1.
        QList<QPair<qsizetype, int>> seen;
        connect(&queue, &upload::UploadQueue::sent, this, [&](qsizetype file, int percent) { seen.append({file, percent}); });
        connect(&queue, &upload::UploadQueue::fileDone, this, [&](qsizetype file) { seen.append({file, -1}); });
        QString error;
        QVERIFY(queue.start({m_hosts->picture(u"grande.png"_s, big), m_hosts->picture(u"pequena.png"_s)}, &error));
        QVERIFY(finished.wait(20'000));
        QCOMPARE(queue.results().at(0).host, u"Catbox"_s);
        QCOMPARE(queue.results().at(1).host, u"Catbox"_s);
        // Each file is checked on its own events, filtered out of the shared list.
        for (qsizetype file : {0, 1}) {
            QList<int> percents;
            for (const auto &[which, percent] : std::as_const(seen)) {
                if (which == file)
                    percents.append(percent);
            }
            // Rising to 100, then the file's end.
            QVERIFY2(percents.size() >= 2, qPrintable(QString::number(file)));
            // The file's last event must be its fileDone, and the progress just before it must be
            // 100.
            QCOMPARE(percents.takeLast(), -1);
            QCOMPARE(percents.last(), 100);
            // Percent values never go down and never go below zero; takeLast already removed the
            // -1.
            QVERIFY(std::is_sorted(percents.cbegin(), percents.cend()));
            QVERIFY(percents.first() >= 0);
        }
        // Counts only file 0's progress events, leaving out its fileDone; at least two are needed.
        QVERIFY2(std::count_if(seen.cbegin(), seen.cend(), [](const auto &p) { return p.first == 0 && p.second >= 0; }) > 1,
                 "the big picture went in one step");
    }

    void cancelStopsAndLeavesNoAddress()
    {
        // Catbox never answers, so the first file is still in flight when cancel is called.
        m_hosts->plays = {{ImageHostsFixture::catboxPath(), Play::Silent}};
        upload::UploadQueue queue;
        QSignalSpy finished(&queue, &upload::UploadQueue::finished);
        QSignalSpy done(&queue, &upload::UploadQueue::fileDone);
        QString error;
        QVERIFY(queue.start({m_hosts->picture(u"a.png"_s), m_hosts->picture(u"b.png"_s)}, &error));
        // QTRY retries until the server has received the first upload, so the cancel hits a
        // request that is already out.
        QTRY_COMPARE(m_hosts->uploadsTo(ImageHostsFixture::catboxPath()).size(), 1);
        // finished is checked right after this call, so cancel() must emit it before it returns.
        queue.cancel();
        QCOMPARE(finished.size(), 1);
        // finished's first argument is true after a cancel.
        QCOMPARE(finished.first().first().toBool(), true);
        QVERIFY(!queue.isRunning());
        // The cancelled file gets no fileDone, and no address is kept for it.
        QVERIFY(done.isEmpty());
        QVERIFY(queue.results().first().address.isEmpty());
        // Lets the event loop run for 50 ms: no second finished may arrive, and the second file
        // must never reach the server.
        QTest::qWait(50); // nothing late arrives
        QCOMPARE(finished.size(), 1);
        QCOMPARE(m_hosts->uploadsTo(ImageHostsFixture::catboxPath()).size(), 1);
    }

    void missingNetworkModuleIsSaid()
    {
        // Makes the network module count as missing for the slot that follows.
        setModuleMissingForTests(RunTimeModule::Network);
        upload::UploadQueue queue;
        QSignalSpy finished(&queue, &upload::UploadQueue::finished);
        QString error;
        // start() fails at once with a message and emits no finished; nothing reaches the server.
        QVERIFY(!queue.start({m_hosts->picture(u"a.png"_s)}, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!queue.isRunning());
        QVERIFY(finished.isEmpty());
        QVERIFY(m_hosts->server.requests.isEmpty());
    }
};

// A test main with no widgets, since this file uses only the queue and the hosts.
QTEST_GUILESS_MAIN(TestUploadQueue)
#include "test_upload_queue.moc"
