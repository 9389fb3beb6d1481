// The sharing section's one pass on a 4 GB file and on a folder of 300 files
// totalling 4 GB, from a warm cache: MB/s of the .torrent alone, the ed2k
// links alone and both in one pass, side by side with `mktorrent -t N` and
// `rhash --ed2k-link` on the same data, and with each one's floor (SHA-1,
// and MD4 with the AICH's SHA-1, of the same number of bytes held in memory,
// on every core, with no file read); the peak memory each run adds to its process; the window's
// longest pause while it hashes. Each figure is a fresh process. With
// --cold every run that reads the files starts from an empty page cache
// (the runner must be root: it writes /proc/sys/vm/drop_caches).
//
//   bench_share [--cold] [FOLDER]     (the data is made there once: 8 GB)
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/md4.h>
#include <openssl/sha.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <random>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/files/settings.h"
#include "core/form/memory_form.h"
#include "core/modules/module_loader.h"
#include "core/share/piece_size.h"
#include "core/share/share_files.h"
#include "core/share/share_loader.h"
#include "core/share/share_run.h"
#include "core/tabs/tabs.h"
#include "recording_effects.h"
#include "services/share_window.h"

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 gigabytes4 = 4000000000;

int cores()
{
    return std::max(1, QThread::idealThreadCount());
}

// Pseudo-random bytes, quickly: the hashes may not see long runs of zeros.
void writeRandom(const QString &path, qint64 size, std::mt19937_64 &random)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    std::vector<quint64> block(1 << 17);
    for (qint64 written = 0; written < size;) {
        for (quint64 &word : block)
            word = random();
        const qint64 part = std::min<qint64>(size - written, qint64(block.size() * 8));
        file.write(reinterpret_cast<const char *>(block.data()), part);
        written += part;
    }
}

void makeData(const QString &folder)
{
    std::mt19937_64 random(40);
    QDir().mkpath(folder + u"/pasta"_s);
    if (!QFile::exists(folder + u"/grande.bin"_s))
        writeRandom(folder + u"/grande.bin"_s, gigabytes4, random);
    if (QDir(folder + u"/pasta"_s).entryList(QDir::Files).size() == 300)
        return;
    // Sizes from 1/2 to 3/2 of the mean, adding up to 4 GB.
    qint64 left = gigabytes4;
    for (int i = 0; i < 300; ++i) {
        const qint64 mean = left / (300 - i);
        const qint64 size = i == 299 ? left : mean / 2 + qint64(random() % quint64(mean));
        writeRandom(folder + u"/pasta/arquivo%1.bin"_s.arg(i, 3, 10, QChar(u'0')), size, random);
        left -= size;
    }
}

void warm(const QString &path)
{
    QProcess::execute(u"sh"_s, {u"-c"_s, u"cat \"$0\"/* > /dev/null 2>&1; cat \"$0\" > /dev/null 2>&1"_s, path});
}

bool coldCache = false;

// Before each run that reads the release: in --cold mode the page cache is
// emptied, so the run reads the disk; else the bytes stay from warm().
void beforeReading()
{
    if (!coldCache)
        return;
    ::sync();
    QFile drop(u"/proc/sys/vm/drop_caches"_s);
    if (!drop.open(QIODevice::WriteOnly) || drop.write("3\n") != 2)
        std::fprintf(stderr, "cannot empty the page cache (root only): the run is warm\n");
}

struct Ran
{
    double seconds = 0;
    long peakKib = 0;
    QString out;
};

// A command in a process of its own: its wall time and its peak memory.
Ran timed(const QString &program, const QStringList &args)
{
    QElapsedTimer clock;
    clock.start();
    const pid_t child = fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        std::vector<QByteArray> words = {program.toLocal8Bit()};
        for (const QString &arg : args)
            words.push_back(arg.toLocal8Bit());
        std::vector<char *> argv;
        for (QByteArray &word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    wait4(child, &status, 0, &usage);
    return {clock.nsecsElapsed() / 1e9, usage.ru_maxrss, {}};
}

long rssKib()
{
    QFile status(u"/proc/self/status"_s);
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// Child: one job; prints its seconds and the memory it added.
int runJob(const QString &what, const QString &path)
{
    setModuleFileForTests(RunTimeModule::Torrent, QStringLiteral(ROZEVUZ_TORRENT_MODULE));
    ShareJob job;
    shareFilesFrom(path, &job);
    job.makeTorrent = what != u"ed2k";
    job.makeEd2k = what != u"torrent";
    job.threads = cores();
    job.torrent.pieceSize = automaticPieceSize(totalSize(job), false);
    QString error;
    loadShareModule(&error); // loaded before the baseline: the module's own pages are not the job's
    const long before = rssKib();
    ShareProgress progress;
    ShareResult result;
    QElapsedTimer clock;
    clock.start();
    runShareJob(job, &progress, &result, &error);
    const double seconds = clock.nsecsElapsed() / 1e9;
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%.3f %ld\n", seconds, usage.ru_maxrss - before);
    return result.failure == ShareFailure::None ? 0 : 1;
}

// Child: the floor, the bytes hashed from memory on every core: a gigabyte
// held in memory (far beyond the processor's caches, as the release's bytes
// are) hashed over and over to the release's size, each thread its share.
int runFloor(const QString &what, qint64 total)
{
    const qint64 unit = what == u"md4" ? 9728000 : 2 * 1024 * 1024;
    const qint64 held = (qint64(1) << 30) / unit * unit;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(held));
    std::mt19937_64 random(7);
    for (std::size_t i = 0; i < bytes.size(); i += 8)
        bytes[i] = static_cast<unsigned char>(random());
    const int threads = cores();
    QElapsedTimer clock;
    clock.start();
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&, t] {
            unsigned char digest[20];
            for (qint64 at = qint64(t) * unit; at < total; at += qint64(threads) * unit) {
                const std::size_t length = std::size_t(std::min(unit, total - at));
                const unsigned char *data = bytes.data() + at % held;
                // The links' floor is MD4 and the AICH's SHA-1 over the same bytes.
                if (what == u"md4") {
                    MD4(data, length, digest);
                    SHA1(data, length, digest);
                } else {
                    SHA1(data, length, digest);
                }
            }
        });
    for (std::thread &thread : pool)
        thread.join();
    std::printf("%.3f 0\n", clock.nsecsElapsed() / 1e9);
    return 0;
}

// Child: the window making both, its thread's longest pause meanwhile.
int runWindow(int argc, char **argv, const QString &path)
{
    QApplication app(argc, argv);
    setModuleFileForTests(RunTimeModule::Torrent, QStringLiteral(ROZEVUZ_TORRENT_MODULE));
    const QString config = QDir::temp().filePath(u"rozevuz-bench-share.ini"_s);
    setConfigFilePath(config);
    const TabDef *tab = findTab(u"tbs_filmes"_s);
    MemoryForm form(tab->fields);
    ShareWindow window(*tab, form);
    window.show();
    // Its first paint is the window's opening, not the hashing.
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    QTest::qWait(200);
    window.setReleasePath(path);
    qint64 longest = 0;
    QElapsedTimer gap;
    QTimer beat;
    beat.setInterval(1);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        longest = std::max(longest, gap.restart());
    });
    const QString torrent = QDir::temp().filePath(u"rozevuz-bench-share.torrent"_s);
    window.findChild<QLineEdit *>(u"edt_destino"_s)->setText(torrent);
    QSignalSpy idle(&window, &ShareWindow::idle);
    gap.start();
    beat.start();
    window.btn_prepararClick();
    idle.wait(600000);
    beat.stop();
    QFile::remove(torrent);
    QFile::remove(config);
    std::printf("%lld 0\n", longest);
    return 0;
}

Ran child(const QString &self, const QStringList &args)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(u"DISPLAY"_s) && !environment.contains(u"QT_QPA_PLATFORM"_s))
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    process.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    process.start(self, args);
    process.waitForFinished(-1);
    const QList<QByteArray> words = process.readAllStandardOutput().trimmed().split(' ');
    return {words.value(0).toDouble(), words.value(1).toLong(), {}};
}

void line(QTextStream &out, const QString &what, double seconds, qint64 bytes, long peakKib)
{
    out << QStringLiteral("  %1 %2 s  %3 MB/s  %4 MiB\n")
               .arg(what, -44)
               .arg(seconds, 7, 'f', 2)
               .arg(bytes / 1e6 / seconds, 7, 'f', 0)
               .arg(peakKib / 1024.0, 6, 'f', 1);
    out.flush();
}

void measure(QTextStream &out, const QString &self, const QString &path, const QString &label)
{
    ShareJob job;
    shareFilesFrom(path, &job);
    const qint64 total = totalSize(job);
    const int pieceSize = automaticPieceSize(total, false);
    int log2 = 0;
    while ((1 << log2) < pieceSize)
        ++log2;
    out << label << QStringLiteral(" (%1 files, %2 bytes, %3 KiB pieces, %4 threads, %5 cache)\n")
                        .arg(job.files.size())
                        .arg(total)
                        .arg(pieceSize / 1024)
                        .arg(cores())
                        .arg(coldCache ? u"cold"_s : u"warm"_s);
    warm(path);
    const QString mk = QDir::temp().filePath(u"rozevuz-bench-mktorrent.torrent"_s);
    for (int round = 0; round < 2; ++round) {
        beforeReading();
        const Ran torrent = child(self, {u"--run"_s, u"torrent"_s, path});
        line(out, u".torrent (rozevuz)"_s, torrent.seconds, total, torrent.peakKib);
        QFile::remove(mk);
        beforeReading();
        const Ran mktorrent = timed(u"mktorrent"_s, {u"-d"_s, u"-t"_s, QString::number(cores()), u"-l"_s,
                                                    QString::number(log2), u"-o"_s, mk, path});
        line(out, u"mktorrent -t N"_s, mktorrent.seconds, total, mktorrent.peakKib);
        const Ran sha1 = child(self, {u"--floor"_s, u"sha1"_s, QString::number(total)});
        line(out, u"floor: SHA-1 in memory, every core"_s, sha1.seconds, total, 0);
        beforeReading();
        const Ran ed2k = child(self, {u"--run"_s, u"ed2k"_s, path});
        line(out, u"ed2k links (rozevuz)"_s, ed2k.seconds, total, ed2k.peakKib);
        beforeReading();
        const Ran rhash = timed(u"rhash"_s, {u"--ed2k-link"_s, u"-r"_s, path});
        line(out, u"rhash --ed2k-link (MD4 and AICH)"_s, rhash.seconds, total, rhash.peakKib);
        const Ran md4 = child(self, {u"--floor"_s, u"md4"_s, QString::number(total)});
        line(out, u"floor: MD4 + AICH SHA-1 in memory, every core"_s, md4.seconds, total, 0);
        beforeReading();
        const Ran both = child(self, {u"--run"_s, u"both"_s, path});
        line(out, u"both in one pass (rozevuz)"_s, both.seconds, total, both.peakKib);
        out << QStringLiteral("  torrent/mktorrent %1  torrent/floor %2  ed2k/rhash %3  ed2k/floor %4  "
                              "both/slower alone %5\n")
                   .arg(torrent.seconds / mktorrent.seconds, 0, 'f', 2)
                   .arg(torrent.seconds / sha1.seconds, 0, 'f', 2)
                   .arg(ed2k.seconds / rhash.seconds, 0, 'f', 2)
                   .arg(ed2k.seconds / md4.seconds, 0, 'f', 2)
                   .arg(both.seconds / std::max(torrent.seconds, ed2k.seconds), 0, 'f', 2);
    }
    QFile::remove(mk);
    const Ran window = child(self, {u"--window"_s, path});
    out << QStringLiteral("  the window making both: longest pause of its thread %1 ms\n\n").arg(window.seconds);
    out.flush();
}

} // namespace

int main(int argc, char **argv)
{
    const QStringList args = [&] {
        QStringList list;
        for (int i = 1; i < argc; ++i)
            list.append(QString::fromLocal8Bit(argv[i]));
        return list;
    }();
    if (args.value(0) == u"--window")
        return runWindow(argc, argv, args.value(1));
    QCoreApplication app(argc, argv);
    if (args.value(0) == u"--run")
        return runJob(args.value(1), args.value(2));
    if (args.value(0) == u"--floor")
        return runFloor(args.value(1), args.value(2).toLongLong());
    coldCache = args.value(0) == u"--cold";
    const QString folder = args.value(coldCache ? 1 : 0, QDir::temp().filePath(u"rozevuz-bench-share"_s));
    QTextStream out(stdout);
    out << "making the data in " << folder << " (once)...\n";
    out.flush();
    makeData(folder);
    const QString self = QCoreApplication::applicationFilePath();
    measure(out, self, folder + u"/grande.bin"_s, u"4 GB file"_s);
    measure(out, self, folder + u"/pasta"_s, u"300 files, 4 GB"_s);
    return 0;
}
