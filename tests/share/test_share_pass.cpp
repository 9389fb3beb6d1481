// The one pass in the program's own process: hybrid torrents against
// libtorrent's own hashing, the same hashes whatever the number of threads,
// a cancel or a file cut short leaving nothing behind, the automatic piece
// size, and the commands when the module is missing.
#include <libtorrent/create_torrent.hpp>
#include <libtorrent/torrent_info.hpp>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include "core/modules/module_loader.h"
#include "core/share/piece_size.h"
#include "core/commands/share_command.h"
#include "core/share/share_files.h"
#include "core/share/share_loader.h"
#include "core/share/share_run.h"
#include "core/share/share_task.h"
#include "release_folder.h"

using namespace Qt::StringLiterals;
using namespace release_folder;
namespace lt = libtorrent;

namespace {

// Both info-hashes of a torrent as libtorrent prints them, so our torrent and libtorrent's compare
// with QCOMPARE as plain strings.
struct Hashes
{
    std::string v1;
    std::string v2;
};

// Each hash goes through libtorrent's stream output, and v1 and v2 stay apart so a failing test
// shows which of the two differs.
Hashes hashesOf(const lt::torrent_info &info)
{
    std::ostringstream v1, v2;
    v1 << info.info_hashes().v1;
    v2 << info.info_hashes().v2;
    return {v1.str(), v2.str()};
}

// libtorrent making the same hybrid torrent with its own reading and hashing.
Hashes libtorrentsOwn(const QString &path, int pieceSize)
{
    // add_files names the entries from the path's last part, which is why set_piece_hashes below
    // reads from the parent folder; no_attributes keeps file attribute flags out of the info.
    lt::file_storage files;
    lt::add_files(files, path.toStdString(), lt::create_torrent::no_attributes);
    // Given only a piece size, create_torrent keeps its default flags, which make a hybrid
    // torrent; hybridMatchesLibtorrent sets job.torrent.hybrid to match.
    lt::create_torrent torrent(files, pieceSize);
    lt::set_piece_hashes(torrent, QFileInfo(path).absolutePath().toStdString());
    std::vector<char> bytes;
    // The generated entry is bencoded and parsed back, so the reference hashes come from a
    // torrent_info, just as ours come from the written file.
    lt::bencode(std::back_inserter(bytes), torrent.generate());
    return hashesOf(lt::torrent_info(bytes, lt::from_span));
}

ShareJob jobFor(const QString &path, bool torrent, bool ed2k, int threads)
{
    ShareJob job;
    // A walk problem is only logged: the job goes on with whatever files it holds, and the hash or
    // outcome checks that follow fail instead.
    const QString problem = shareFilesFrom(path, &job);
    if (!problem.isEmpty())
        qWarning() << problem;
    job.makeTorrent = torrent;
    job.makeEd2k = ed2k;
    job.threads = threads;
    return job;
}

ShareOutcome runTask(const ShareJob &job, const QString &torrentPath)
{
    ShareTask task;
    // The spy exists before start(), so a finished signal sent early is still caught.
    QSignalSpy finished(&task, &ShareTask::finished);
    task.start(job, torrentPath);
    // On timeout this only warns; the outcome is returned as it stands, and the caller's checks on
    // it fail.
    if (!finished.wait(120000))
        qWarning() << "the job never finished";
    return task.outcome();
}

// Every name in the folder, hidden ones too: a temporary file left behind shows.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// Starts both a .torrent and the ed2k links of a 4 GB sparse file at
// `release` (the .torrent beside it) and returns once hashing is under way.
void startOnBigFile(ShareTask &task, const QString &release, int threads)
{
    // The file is sparse, so it is made at once, yet hashing 4,000,000,000 bytes lasts long enough
    // for a test to act in the middle.
    makeFile(release, 4000000000);
    ShareJob job = jobFor(release, true, true, threads);
    job.torrent.pieceSize = ::automaticPieceSize(totalSize(job), false);
    // chopped(4) drops ".mkv": grande.mkv gives grande.torrent beside it.
    task.start(job, release.chopped(4) + u".torrent"_s);
    // This polls until some bytes are hashed, so the caller's cancel or cut lands while hashing
    // runs, not before it starts.
    QTRY_VERIFY_WITH_TIMEOUT(task.bytesDone() > 0, 60000);
}

} // namespace

class TestSharePass : public QObject
{
    Q_OBJECT

private slots:
    // Every test finds the share module at the build's file; missingModuleIsStatusThree points it
    // back here after marking it missing.
    void initTestCase() { setModuleFileForTests(RunTimeModule::Torrent, QStringLiteral(ROZEVUZ_TORRENT_MODULE)); }

    void hybridMatchesLibtorrent_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<int>("pieceSize");
        QTest::addColumn<int>("threads");
        QTest::addColumn<bool>("ed2k");
        // The rows cross file and folder, pieces from 16 KiB to 256 KiB, one to six threads, and
        // ed2k on or off; 90,000,000 bytes at 16 KiB gives 5,494 pieces.
        QTest::newRow("file, 1 thread") << false << 262144 << 1 << false;
        QTest::newRow("file, 16 KiB pieces, 6 threads, with ed2k") << false << 16384 << 6 << true;
        QTest::newRow("folder, 3 threads") << true << 65536 << 3 << false;
        QTest::newRow("folder, 5 threads, with ed2k") << true << 262144 << 5 << true;
    }
    void hybridMatchesLibtorrent()
    {
        QFETCH(bool, folder);
        QFETCH(int, pieceSize);
        QFETCH(int, threads);
        QFETCH(bool, ed2k);
        QTemporaryDir home;
        QString release = home.filePath(u"Lancamento"_s);
        // Only the listed files plus a 70 MB one, with no hidden file, Sample folder or links, so
        // the reference and our walk start from the same files.
        if (folder) {
            for (const Entry &entry : messyReleaseFiles())
                makeFile(release + u'/' + entry.name, entry.size);
            makeFile(release + u"/Extra.mkv"_s, 70000000);
        } else {
            release += u".mkv"_s;
            makeFile(release, 90000000);
        }
        ShareJob job = jobFor(release, true, ed2k, threads);
        job.torrent.hybrid = true;
        job.torrent.pieceSize = pieceSize;
        const QString torrentPath = home.filePath(u"h.torrent"_s);
        const ShareOutcome outcome = runTask(job, torrentPath);
        QCOMPARE(outcome.error, QString());
        // Our torrent is read back from disk and libtorrent's from memory, and both are reduced to
        // the same two strings.
        const lt::torrent_info ours(torrentPath.toStdString());
        const Hashes reference = libtorrentsOwn(release, pieceSize);
        QCOMPARE(hashesOf(ours).v1, reference.v1);
        QCOMPARE(hashesOf(ours).v2, reference.v2);
        // There is one link per file the job holds when ed2k is asked for, and none otherwise; the
        // folder rows expect five.
        QCOMPARE(outcome.ed2kLinks.size(), ed2k ? job.files.size() : 0);
    }

    // However the stream is cut among threads, the hashes are the same.
    void sameHashesWhateverTheThreads()
    {
        QTemporaryDir home;
        const QString release = home.filePath(u"r"_s);
        for (int i = 0; i < 9; ++i)
            makeFile(release + u"/parte"_s + QString::number(i) + u".bin"_s, 3000000 + i * 4567891);
        ShareOutcome first;
        // The one-thread run is the baseline; two and seven threads must give its info-hash and
        // its ed2k links.
        for (const int threads : {1, 2, 7}) {
            ShareJob job = jobFor(release, true, true, threads);
            job.torrent.pieceSize = 32768;
            // The same torrent path is written over in each round.
            const ShareOutcome outcome = runTask(job, home.filePath(u"t.torrent"_s));
            QCOMPARE(outcome.error, QString());
            if (threads == 1) {
                first = outcome;
                continue;
            }
            QCOMPARE(outcome.result.infoHash, first.result.infoHash);
            QCOMPARE(outcome.ed2kLinks, first.ed2kLinks);
        }
    }

    void cancelHalfWayLeavesNothing()
    {
        QTemporaryDir home;
        ShareTask task;
        QSignalSpy finished(&task, &ShareTask::finished);
        startOnBigFile(task, home.filePath(u"grande.mkv"_s), 2);
        // The task is cancelled as soon as hashing is seen under way, with two threads reading.
        task.cancel();
        QVERIFY(finished.wait(60000));
        QVERIFY(task.outcome().result.cancelled);
        QCOMPARE(task.outcome().error, QString());
        QVERIFY(task.outcome().result.torrent.isEmpty());
        QVERIFY(task.outcome().result.ed2k.isEmpty());
        // Only the source is left: no .torrent and no temporary file, hidden ones included.
        QCOMPARE(entriesOf(home.path()), QStringList{u"grande.mkv"_s});
    }

    void fileShrunkWhileReadIsAnError()
    {
        QTemporaryDir home;
        const QString release = home.filePath(u"encolhe.mkv"_s);
        ShareTask task;
        QSignalSpy finished(&task, &ShareTask::finished);
        startOnBigFile(task, release, 1);
        // The file is cut to 1,000,000 bytes while the single thread is still reading the
        // 4,000,000,000.
        QVERIFY(QFile::resize(release, 1000000));
        QVERIFY(finished.wait(120000));
        const ShareOutcome &outcome = task.outcome();
        // Either failure passes; the test does not pin which one the task reports.
        QVERIFY(outcome.result.failure == ShareFailure::Shrank || outcome.result.failure == ShareFailure::Changed);
        // The message must name the file and carry the phrase checked here.
        QVERIFY2(outcome.error.contains(release) && outcome.error.contains(u"nada foi escrito"_s), qPrintable(outcome.error));
        QCOMPARE(entriesOf(home.path()), QStringList{u"encolhe.mkv"_s});
    }

    void automaticPieceSize_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<bool>("hybrid");
        QTest::addColumn<int>("expected");
        QTest::newRow("tiny") << qint64(1000) << false << 256 * 1024;
        QTest::newRow("500 MB") << qint64(500000000) << false << 256 * 1024;
        QTest::newRow("700 MB") << qint64(700000000) << false << 512 * 1024;
        QTest::newRow("4 GiB") << qint64(4) * 1024 * 1024 * 1024 << false << 4 * 1024 * 1024;
        QTest::newRow("3.5 GiB hybrid") << qint64(3584) * 1024 * 1024 << true << 2 * 1024 * 1024;
        QTest::newRow("3.9 GiB hybrid") << qint64(3994) * 1024 * 1024 << true << 4 * 1024 * 1024;
        QTest::newRow("50 GB") << qint64(50000000000) << false << 16 * 1024 * 1024;
    }
    void automaticPieceSize()
    {
        QFETCH(qint64, total);
        QFETCH(bool, hybrid);
        QFETCH(int, expected);
        // The leading :: reaches the free function, which this slot's own name would otherwise
        // hide.
        const int size = ::automaticPieceSize(total, hybrid);
        QCOMPARE(size, expected);
        // At most 2,000 pieces whose hashes fit in 96 KB (unless at the largest
        // size), and half the size would not do (unless at the smallest).
        const qint64 bytesPerPiece = hybrid ? 52 : 20;
        // The count rounds up: 1,000 bytes at 256 KiB is one piece.
        const auto pieces = [&](qint64 pieceSize) { return (total + pieceSize - 1) / pieceSize; };
        // For example, 4 GiB at 4 MiB is 1,024 pieces and 20,480 bytes of hashes; the 50 GB row
        // passes only through the largest-size clause, since 16 MiB still makes 2,981 pieces.
        QVERIFY(size == largestPieceSize || (pieces(size) <= 2000 && pieces(size) * bytesPerPiece <= 96000));
        // For example, 3,994 MiB hybrid at 2 MiB would be 1,997 pieces but 103,844 bytes at 52
        // each, so 4 MiB is due; the tiny row passes only through the smallest-size clause.
        QVERIFY(size == smallestPieceSize || pieces(size / 2) > 2000 || pieces(size / 2) * bytesPerPiece > 96000);
    }

    void missingModuleIsStatusThree_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("torrent") << u"torrent"_s;
        QTest::newRow("ed2k") << u"ed2k"_s;
    }
    void missingModuleIsStatusThree()
    {
        QFETCH(QString, command);
        QTemporaryDir home;
        const QString file = home.filePath(u"a.bin"_s);
        makeFile(file, 5000);
        setModuleMissingForTests(RunTimeModule::Torrent);
        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        const QStringList args = {file, u"-o"_s, home.filePath(u"a.torrent"_s)};
        // The torrent command gets an output path, so the last check can show no file appeared;
        // ed2k takes the file only.
        const int status = command == u"torrent" ? runTorrentCommand(args, outStream, errStream)
                                                 : runEd2kCommand({file}, outStream, errStream);
        // The module is restored before any QCOMPARE, since a failing check returns from the slot
        // and would leave the module missing for the later tests.
        setModuleFileForTests(RunTimeModule::Torrent, QStringLiteral(ROZEVUZ_TORRENT_MODULE));
        // err holds the stream's text only after the flush.
        errStream.flush();
        QCOMPARE(status, 3);
        QVERIFY2(err.contains(u"módulo de compartilhamento"_s), qPrintable(err));
        QVERIFY(!QFileInfo::exists(home.filePath(u"a.torrent"_s)));
    }
};

// There are no widgets here, so a core application is enough; its event loop serves the spies'
// waits.
QTEST_GUILESS_MAIN(TestSharePass)
#include "test_share_pass.moc"
