// `rozevuz torrent` and `rozevuz ed2k` against the tools the field trusts:
// the same info-hash as mktorrent's, files transmission-show reads with the
// same names and sizes, and the same ed2k links as rhash's.
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "release_folder.h"

using namespace Qt::StringLiterals;
using namespace release_folder;

namespace {

// The built program, run as a separate process.
const QString program = QStringLiteral(ROZEVUZ_BINARY);

QString infoHashOf(const QString &torrent)
{
    // transmission-show is the one reader of info-hashes here, for our file and for mktorrent's
    // alike.
    const Ran shown = run(u"transmission-show"_s, {torrent});
    const QRegularExpressionMatch match = QRegularExpression(u"^\\s*Hash: ([0-9a-f]{40})$"_s,
                                                             QRegularExpression::MultilineOption).match(shown.out);
    // With no Hash line, the result is a text holding the tool's error output, so a failing
    // QCOMPARE shows why.
    return match.hasMatch() ? match.captured(1) : u"(transmission-show: "_s + shown.err + u')';
}

// transmission-show's lines: "  NAME (12.00 MB)".
QString transmissionSize(qint64 bytes)
{
    // The sizes use units of 1,000 with two decimals: 77,777 gives "77.78 kB", 0 gives "0.00 kB",
    // and 1,234,567 gives "1.23 MB".
    if (bytes < 1000 * 1000)
        return QString::number(double(bytes) / 1000, 'f', 2) + u" kB"_s;
    return QString::number(double(bytes) / (1000 * 1000), 'f', 2) + u" MB"_s;
}

QStringList listedFiles(const QString &torrent)
{
    const QString shown = run(u"transmission-show"_s, {torrent}).out;
    // Everything after the FILES heading (seven characters with its two line breaks) is the file
    // list, one trimmed line per file.
    QStringList files = shown.mid(shown.indexOf(u"\nFILES\n"_s) + 7).split(u'\n', Qt::SkipEmptyParts);
    for (QString &line : files)
        line = line.trimmed();
    // The list is sorted, so the check does not depend on the order the tool prints.
    files.sort();
    return files;
}

// rhash's link for a file, named as the file alone.
QString rhashLink(const QString &path)
{
    const QFileInfo info(path);
    // rhash runs in the file's folder on the bare name, so its link carries the name alone, as
    // ours does.
    return run(u"rhash"_s, {u"--ed2k-link"_s, info.fileName()}, info.absolutePath()).out;
}

// Only the listed files, without the hidden file, Sample folder or links, so ours and mktorrent
// start from the same files.
void makeCleanRelease(const QString &folder)
{
    for (const Entry &entry : messyReleaseFiles())
        makeFile(folder + u'/' + entry.name, entry.size);
}

} // namespace

class TestShareTools : public QObject
{
    Q_OBJECT

private slots:
    void ed2kLinkEqualsRhash_data()
    {
        // The thread counts are strings because they go straight onto the command line.
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("threads");
        // The sizes are zero, one, and at, twice and just past twice the size the rows call a
        // chunk, then one large file of many segments.
        QTest::newRow("empty") << qint64(0) << u"1"_s;
        QTest::newRow("one byte") << qint64(1) << u"1"_s;
        QTest::newRow("one chunk") << qint64(9728000) << u"2"_s;
        QTest::newRow("two chunks") << qint64(2 * 9728000) << u"2"_s;
        QTest::newRow("two chunks and a byte") << qint64(2 * 9728000 + 1) << u"3"_s;
        QTest::newRow("many segments") << qint64(150000000) << u"5"_s;
    }
    void ed2kLinkEqualsRhash()
    {
        QFETCH(qint64, size);
        QFETCH(QString, threads);
        QTemporaryDir folder;
        const QString file = folder.filePath(u"arquivo.bin"_s);
        makeFile(file, size);
        const Ran ours = run(program, {u"ed2k"_s, u"--threads"_s, threads, file});
        QCOMPARE(ours.err, QString());
        QCOMPARE(ours.status, 0);
        // The whole of stdout is compared with rhash's, line break included.
        QCOMPARE(ours.out, rhashLink(file));
    }

    // The walk takes the nested, accented and "|" names and the empty file,
    // in name order, and leaves out the hidden file, the Sample folder and
    // the links that lead outside.
    void folderLinksEqualRhashFileByFile()
    {
        QTemporaryDir home;
        const QString release = home.filePath(u"Lançamento"_s);
        makeMessyRelease(release);
        QString expected;
        // rhash's per-file output is joined in messyReleaseFiles order, so ours must print in that
        // order and print nothing for the entries it leaves out.
        for (const Entry &entry : messyReleaseFiles())
            expected += rhashLink(release + u'/' + entry.name);
        const Ran ours = run(program, {u"ed2k"_s, release});
        QCOMPARE(ours.err, QString());
        QCOMPARE(ours.status, 0);
        QCOMPARE(ours.out, expected);
    }

    void sameInfoHashAsMktorrent_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QStringList>("ourOptions");
        QTest::addColumn<QStringList>("mktorrentOptions");
        // Our --piece-size is in KiB and mktorrent's -l is a power of two: 256 KiB is 2^18, 64 KiB
        // is 2^16 and 1024 KiB is 2^20.
        const QStringList pieces256 = {u"--piece-size"_s, u"256"_s};
        QTest::newRow("file") << false << pieces256 << QStringList{u"-l"_s, u"18"_s};
        QTest::newRow("folder") << true << pieces256 << QStringList{u"-l"_s, u"18"_s};
        QTest::newRow("folder, 64 KiB pieces, 4 threads")
            << true << QStringList{u"--piece-size"_s, u"64"_s, u"--threads"_s, u"4"_s} << QStringList{u"-l"_s, u"16"_s};
        // Both tools get the same private flag, source and tracker.
        QTest::newRow("private, source and tracker")
            << true
            << QStringList{u"--piece-size"_s, u"1024"_s, u"--private"_s, u"--source"_s, u"KLV"_s, u"--tracker"_s,
                           u"http://127.0.0.1:1/announce"_s}
            << QStringList{u"-l"_s, u"20"_s, u"-p"_s, u"-s"_s, u"KLV"_s, u"-a"_s, u"http://127.0.0.1:1/announce"_s};
    }
    void sameInfoHashAsMktorrent()
    {
        QFETCH(bool, folder);
        QFETCH(QStringList, ourOptions);
        QFETCH(QStringList, mktorrentOptions);
        QTemporaryDir home;
        QString release;
        if (folder) {
            release = home.filePath(u"Coleção"_s);
            makeCleanRelease(release);
        } else {
            release = home.filePath(u"Filme.2024.mkv"_s);
            makeFile(release, 25000000);
        }
        const QString ours = home.filePath(u"nosso.torrent"_s);
        const QString theirs = home.filePath(u"mktorrent.torrent"_s);
        // The row's options go after the fixed torrent, path and -o arguments.
        const Ran made = run(program, QStringList{u"torrent"_s, release, u"-o"_s, ours} + ourOptions);
        QCOMPARE(made.err, QString());
        QCOMPARE(made.status, 0);
        // Our magnet must begin with the info-hash transmission-show reads from our file.
        QVERIFY(made.out.startsWith(u"magnet:?xt=urn:btih:"_s + infoHashOf(ours)));
        // -d leaves the creation date out of mktorrent's file.
        const Ran reference = run(u"mktorrent"_s, QStringList{u"-d"_s, u"-o"_s, theirs} + mktorrentOptions + QStringList{release});
        QCOMPARE(reference.status, 0);
        QCOMPARE(infoHashOf(ours), infoHashOf(theirs));
    }

    void transmissionShowListsTheFiles()
    {
        QTemporaryDir home;
        const QString release = home.filePath(u"Lançamento"_s);
        // The messy release is used, so none of the left-out entries may show in the list.
        makeMessyRelease(release);
        const QString torrent = home.filePath(u"l.torrent"_s);
        const Ran made = run(program, {u"torrent"_s, release, u"-o"_s, torrent});
        QCOMPARE(made.err, QString());
        QCOMPARE(made.status, 0);
        QStringList expected;
        // transmission-show prints a "|" in a name as "_" (the file holds the "|": its
        // info-hash equals mktorrent's above).
        for (const Entry &entry : messyReleaseFiles())
            expected.append(u"Lançamento/"_s + QString(entry.name).replace(u'|', u'_') + u" ("_s
                            + transmissionSize(entry.size) + u')');
        // Both lists are sorted the same way, as listedFiles sorts its own.
        expected.sort();
        QCOMPARE(listedFiles(torrent), expected);
    }

    void torrentNamedAfterTheReleaseInTheWorkingFolder()
    {
        QTemporaryDir home;
        makeFile(home.filePath(u"Show ao Vivo.mkv"_s), 3000000);
        // A relative name in the working folder and no -o.
        const Ran made = run(program, {u"torrent"_s, u"Show ao Vivo.mkv"_s}, home.path());
        QCOMPARE(made.status, 0);
        // The .torrent takes the release's full name plus ".torrent".
        QVERIFY(QFileInfo::exists(home.filePath(u"Show ao Vivo.mkv.torrent"_s)));
        // The magnet's dn carries the name with its spaces as %20.
        QVERIFY(made.out.contains(u"&dn=Show%20ao%20Vivo.mkv"_s));
    }

    void exitStatus_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("says");
        // Status 2 is for missing or bad arguments and inputs, and 3 for an output that cannot be
        // written; each row names a text stderr must hold.
        QTest::newRow("no path") << QStringList{u"torrent"_s} << 2 << u"falta o arquivo ou a pasta"_s;
        QTest::newRow("missing file") << QStringList{u"torrent"_s, u"nao-existe.mkv"_s} << 2 << u"nao-existe.mkv"_s;
        QTest::newRow("piece size") << QStringList{u"torrent"_s, u"a.bin"_s, u"--piece-size"_s, u"300"_s} << 2
                                    << u"--piece-size"_s;
        QTest::newRow("unknown option") << QStringList{u"torrent"_s, u"a.bin"_s, u"--magico"_s} << 2 << u"--magico"_s;
        // sem-pasta does not exist in the temporary folder, so -o cannot be written there.
        QTest::newRow("output cannot be written")
            << QStringList{u"torrent"_s, u"a.bin"_s, u"-o"_s, u"sem-pasta/a.torrent"_s} << 3 << u"sem-pasta"_s;
        QTest::newRow("all empty") << QStringList{u"torrent"_s, u"vazio.bin"_s} << 2 << u"vazios"_s;
        QTest::newRow("ed2k without paths") << QStringList{u"ed2k"_s} << 2 << u"falta o arquivo ou a pasta"_s;
        QTest::newRow("ed2k missing file") << QStringList{u"ed2k"_s, u"a.bin"_s, u"nao-existe"_s} << 2
                                           << u"nao-existe"_s;
    }
    void exitStatus()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, says);
        QTemporaryDir home;
        // Both files exist in every row, so each row fails only for what its arguments say.
        makeFile(home.filePath(u"a.bin"_s), 100000);
        makeFile(home.filePath(u"vazio.bin"_s), 0);
        const Ran ran = run(program, args, home.path());
        QCOMPARE(ran.status, status);
        QVERIFY2(ran.err.contains(says), qPrintable(ran.err));
        // A failed run prints nothing on stdout.
        QCOMPARE(ran.out, QString());
        // No .torrent or other file is left behind.
        QCOMPARE(QDir(home.path()).entryList(QDir::Files), QStringList({u"a.bin"_s, u"vazio.bin"_s}));
    }
};

// The tests drive the program through processes, so no GUI application is made.
QTEST_GUILESS_MAIN(TestShareTools)
#include "test_share_tools.moc"
