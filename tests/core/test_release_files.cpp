// The files of a release on disk: a folder walked within bounds, what is left
// out (hidden, samples, devices and pipes, links leading out), the name order
// and the sizes, and folders built to trap a walker.
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include "core/release/release_files.h"
#include "test_support.h"

using namespace Qt::StringLiterals;
using testsupport::writeBytes;

namespace {

// Makes `relativePath` under `root` with `size` bytes, and its folders.
bool makeFile(const QString &root, const QString &relativePath, qsizetype size = 0)
{
    // Tests walkRelease, which turns a path and WalkLimits into a ReleaseListing of files with
    // relative path, full path and size, along with the canonical root, total size, error text and
    // flags for truncation, cancellation and skipped links. Other tests check isSampleName and the
    // order releaseNameLess gives on their own. makeFile builds each fixture with its folders and
    // `size` filler bytes, and relativePaths reduces a listing to its paths in order, so one
    // comparison checks both membership and order. Some folders are built to trap a walker: link
    // loops, links leading out of the root, deep nesting, a hundred thousand entries and a walk
    // cancelled partway.
    const QString path = root + u'/' + relativePath;
    return QDir().mkpath(QFileInfo(path).absolutePath()) && writeBytes(path, QByteArray(size, 'x'));
}

QStringList relativePaths(const release::ReleaseListing &listing)
{
    // Keeps the listing's own order, so comparing against a list also checks the sort.
    QStringList paths;
    for (const release::ReleaseFile &file : listing.files)
        paths.append(file.relativePath);
    return paths;
}

} // namespace

class TestReleaseFiles : public QObject
{
    Q_OBJECT

private slots:
    void foldersAreListedInNameOrderWithSizes()
    {
        QTemporaryDir dir;
        QVERIFY(makeFile(dir.path(), u"Filme.2010.DVDRip/CD10/parte.avi"_s, 10));
        QVERIFY(makeFile(dir.path(), u"Filme.2010.DVDRip/CD2/parte.avi"_s, 2000));
        QVERIFY(makeFile(dir.path(), u"Filme.2010.DVDRip/cd1/parte.avi"_s, 1));
        QVERIFY(makeFile(dir.path(), u"Filme.2010.DVDRip/filme.nfo"_s, 300));
        QVERIFY(makeFile(dir.path(), u"Filme.2010.DVDRip/Capa.jpg"_s, 40));
        const release::ReleaseListing listing = release::walkRelease(dir.path() + u"/Filme.2010.DVDRip"_s);
        QVERIFY2(listing.error.isEmpty(), qPrintable(listing.error));
        QVERIFY(listing.isFolder);
        // root is the canonical path, so it matches even if the temporary folder lies behind a
        // link.
        QCOMPARE(listing.root, QFileInfo(dir.path() + u"/Filme.2010.DVDRip"_s).canonicalFilePath());
        // Case is folded and numbers compare by value: cd1 < CD2 < CD10, and the folders fall
        // between Capa.jpg and filme.nfo by their names.
        QCOMPARE(relativePaths(listing),
                 QStringList({u"Capa.jpg"_s, u"cd1/parte.avi"_s, u"CD2/parte.avi"_s, u"CD10/parte.avi"_s,
                              u"filme.nfo"_s}));
        // Index 2 in that order is CD2/parte.avi, and its full path is the root joined with the
        // relative path.
        QCOMPARE(listing.files.at(2).size, 2000);
        QCOMPARE(listing.files.at(2).path, listing.root + u"/CD2/parte.avi"_s);
        // 10 + 2000 + 1 + 300 + 40 = 2351 bytes.
        QCOMPARE(listing.totalSize, 10 + 2000 + 1 + 300 + 40);
        QVERIFY(!listing.truncated);
        QVERIFY(!listing.cancelled);
    }

    void aSingleFileIsListedWhateverItsName()
    {
        QTemporaryDir dir;
        // Named directly, the file is kept even though its name marks a sample, which inside a
        // folder walk would leave it out, as the next test shows.
        QVERIFY(makeFile(dir.path(), u"filme-sample.mkv"_s, 123));
        const release::ReleaseListing listing = release::walkRelease(dir.path() + u"/filme-sample.mkv"_s);
        QVERIFY(!listing.isFolder);
        QCOMPARE(relativePaths(listing), QStringList{u"filme-sample.mkv"_s});
        QCOMPARE(listing.totalSize, 123);
    }

    void aMissingPathIsAnError()
    {
        QTemporaryDir dir;
        const release::ReleaseListing listing = release::walkRelease(dir.path() + u"/nada"_s);
        // The error text names the missing path.
        QVERIFY(listing.error.contains(u"/nada não existe"_s));
        QVERIFY(listing.files.isEmpty());
    }

    void hiddenSampleAndSpecialFilesAreLeftOut()
    {
        QTemporaryDir dir;
        QVERIFY(makeFile(dir.path(), u"filme.mkv"_s, 5));
        QVERIFY(makeFile(dir.path(), u".filme.mkv.part"_s, 5));
        QVERIFY(makeFile(dir.path(), u".oculta/filme.mkv"_s, 5));
        QVERIFY(makeFile(dir.path(), u"Sample/filme.sample.mkv"_s, 5));
        QVERIFY(makeFile(dir.path(), u"SAMPLE/outro.mkv"_s, 5));
        QVERIFY(makeFile(dir.path(), u"filme-sample.mkv"_s, 5));
        QVERIFY(makeFile(dir.path(), u"Samples of Life.mkv"_s, 7));
        // A named pipe, which the walk must not list or open as a file.
        QCOMPARE(::mkfifo(QFile::encodeName(dir.path() + u"/fila"_s).constData(), 0600), 0);
        const release::ReleaseListing listing = release::walkRelease(dir.path());
        // Hidden files, hidden folders, Sample folders in any case, the -sample suffix and the
        // pipe are left out. Only filme.mkv (5) and Samples of Life.mkv (7) stay, 12 bytes in all.
        QCOMPARE(relativePaths(listing), QStringList({u"filme.mkv"_s, u"Samples of Life.mkv"_s}));
        QCOMPARE(listing.totalSize, 12);
    }

    void sampleNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("sample");
        // By these rows, "sample" counts in any case when set off by separators, brackets or the
        // name's ends, and not when it is part of a longer word.
        QTest::newRow("folder") << u"Sample"_s << true;
        QTest::newRow("upper case") << u"SAMPLE"_s << true;
        QTest::newRow("suffix") << u"filme-sample.mkv"_s << true;
        QTest::newRow("prefix") << u"sample.filme.2010.mkv"_s << true;
        QTest::newRow("brackets") << u"Filme [Sample].avi"_s << true;
        QTest::newRow("plural") << u"Samples of Life.mkv"_s << false;
        QTest::newRow("inside a word") << u"Sampled.mkv"_s << false;
        QTest::newRow("after a word") << u"Resample.flac"_s << false;
        QTest::newRow("other") << u"Filme.2010.mkv"_s << false;
    }
    void sampleNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, sample);
        QCOMPARE(release::isSampleName(name), sample);
    }

    void nameOrder_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        // Each row is checked both ways, so the order is strict. The rows cover numbers by value
        // (2 < 10, 01 < 2), case folding, the first number deciding (1-20 before 2-01), and paths
        // compared segment by segment, so "CD1/a" precedes "CD1 b/a" because the segment CD1 is a
        // prefix of "CD1 b".
        QTest::newRow("numbers by value") << u"CD2"_s << u"CD10"_s;
        QTest::newRow("leading zeros") << u"01. Faixa.flac"_s << u"2. Faixa.flac"_s;
        QTest::newRow("case folded") << u"abc"_s << u"ABD"_s;
        QTest::newRow("discs") << u"1-20.flac"_s << u"2-01.flac"_s;
        QTest::newRow("folder first by its name") << u"a/z.txt"_s << u"b.txt"_s;
        QTest::newRow("shorter first") << u"CD1"_s << u"CD1 extra"_s;
        QTest::newRow("segment before its files") << u"CD1/a"_s << u"CD1 b/a"_s;
    }
    void nameOrder()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QVERIFY(release::releaseNameLess(first, second));
        QVERIFY(!release::releaseNameLess(second, first));
    }

    void theWalkStopsAtFourLevels()
    {
        QTemporaryDir dir;
        QVERIFY(makeFile(dir.path(), u"1.txt"_s));
        QVERIFY(makeFile(dir.path(), u"a/2.txt"_s));
        QVERIFY(makeFile(dir.path(), u"a/b/3.txt"_s));
        QVERIFY(makeFile(dir.path(), u"a/b/c/4.txt"_s));
        QVERIFY(makeFile(dir.path(), u"a/b/c/d/5.txt"_s));
        QVERIFY(makeFile(dir.path(), u"a/b/c/d/e/6.txt"_s));
        const release::ReleaseListing listing = release::walkRelease(dir.path());
        // Counting the root level as one, files down to a/b/c are listed. 5.txt and 6.txt lie
        // deeper and are left out.
        QCOMPARE(relativePaths(listing),
                 QStringList({u"1.txt"_s, u"a/2.txt"_s, u"a/b/3.txt"_s, u"a/b/c/4.txt"_s}));
    }

    void aLinkLoopEnds()
    {
        QTemporaryDir dir;
        QVERIFY(makeFile(dir.path(), u"filme/filme.mkv"_s, 9));
        // Three traps: ".." leads above the root, "." points back at its own folder, and "laco"
        // points at itself.
        QVERIFY(QFile::link(u".."_s, dir.path() + u"/filme/acima"_s));
        QVERIFY(QFile::link(u"."_s, dir.path() + u"/filme/aqui"_s));
        QVERIFY(QFile::link(dir.path() + u"/filme/laco"_s, dir.path() + u"/filme/laco"_s));
        const release::ReleaseListing listing = release::walkRelease(dir.path() + u"/filme"_s);
        QCOMPARE(relativePaths(listing), QStringList{u"filme.mkv"_s});
        // Each of the three links is counted as skipped, and the walk is not truncated, so it ends
        // by skipping them rather than by reaching a limit.
        QCOMPARE(listing.skippedLinks, 3);
        QVERIFY(!listing.truncated);
    }

    void aLinkToTheRootFolderIsSkipped()
    {
        QTemporaryDir dir;
        QVERIFY(makeFile(dir.path(), u"filme.mkv"_s, 9));
        // Links to "/" and to a file outside the root are skipped, and their sizes stay out of the
        // total.
        QVERIFY(QFile::link(u"/"_s, dir.path() + u"/raiz"_s));
        QVERIFY(QFile::link(u"/etc/hostname"_s, dir.path() + u"/fora.txt"_s));
        const release::ReleaseListing listing = release::walkRelease(dir.path());
        QCOMPARE(relativePaths(listing), QStringList{u"filme.mkv"_s});
        QCOMPARE(listing.skippedLinks, 2);
        QCOMPARE(listing.totalSize, 9);
    }

    void aLinkToAFileInsideIsListedOnce()
    {
        QTemporaryDir dir;
        QVERIFY(makeFile(dir.path(), u"filme.mkv"_s, 9));
        QVERIFY(makeFile(dir.path(), u"extras/making-of.mkv"_s, 4));
        // Both links point at files inside the root. Each file is listed once, so the listing has
        // 2 entries and a total of 9 + 4 = 13 bytes.
        QVERIFY(QFile::link(u"filme.mkv"_s, dir.path() + u"/atalho.mkv"_s));
        QVERIFY(QFile::link(u"extras/making-of.mkv"_s, dir.path() + u"/zz.mkv"_s));
        const release::ReleaseListing listing = release::walkRelease(dir.path());
        QCOMPARE(listing.files.size(), 2);
        QCOMPARE(listing.totalSize, 13);
    }

    void aHundredThousandEmptyFilesStopAtTheEntryLimit()
    {
        QTemporaryDir dir;
        for (int i = 0; i < 100000; ++i) {
            QFile file(dir.path() + u"/%1.txt"_s.arg(i));
            // Opening for writing creates an empty file, and the QFile closes it at the end of
            // each pass.
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        int lastProgress = 0;
        release::WalkLimits limits;
        // The callback receives the count of entries read so far. Only the last value is kept for
        // the check.
        limits.progress = [&](int entriesRead) { lastProgress = entriesRead; };
        const release::ReleaseListing listing = release::walkRelease(dir.path(), limits);
        QVERIFY(listing.truncated);
        // The listing stops at exactly maxEntries files and is still sorted, as the loop below
        // checks pair by pair.
        QCOMPARE(listing.files.size(), limits.maxEntries);
        QVERIFY(lastProgress > 0 && lastProgress <= limits.maxEntries);
        for (qsizetype i = 1; i < listing.files.size(); ++i)
            QVERIFY(release::releaseNameLess(listing.files[i - 1].relativePath, listing.files[i].relativePath));
    }

    void theWalkCanBeCancelled()
    {
        QTemporaryDir dir;
        for (int i = 0; i < 50; ++i)
            QVERIFY(makeFile(dir.path(), u"d%1/f.txt"_s.arg(i)));
        int asked = 0;
        release::WalkLimits limits;
        // Returns true from the 11th call on, so the walk is asked to stop partway through the 50
        // folders.
        limits.cancelled = [&] { return ++asked > 10; };
        const release::ReleaseListing listing = release::walkRelease(dir.path(), limits);
        QVERIFY(listing.cancelled);
        QVERIFY(listing.files.size() < 50);
    }
};

QTEST_GUILESS_MAIN(TestReleaseFiles)
#include "test_release_files.moc"
