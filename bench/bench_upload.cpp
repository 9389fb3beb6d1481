// Uploading a big picture: `rozevuz upload` against `curl -F` sending the
// same form to the same local server (bench_server.h), runs interleaved,
// with each one's peak memory; and, in this process, the upload queue on the
// window's thread: its longest pause (the largest gap between beats of a 1 ms
// timer) while a picture goes out, against the same loop's left idle.
// Prints figures beside their goals; asserts nothing.
//
//   build/bench/bench_upload [RUNS] [MEGABYTES...]     (default 5 runs, 20 and 100 MB)

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "bench_server.h"
#include "child_run.h"
#include "core/linkcheck/link_prober_loader.h"
#include "core/modules/module_loader.h"
#include "core/files/settings.h"
#include "core/upload/upload_queue.h"

using namespace Qt::StringLiterals;

namespace {

// The longest gap between beats of a 1 ms timer until `done` says so: the
// longest the thread went without turning.
double longestPause(const std::function<bool()> &done)
{
    QElapsedTimer clock;
    clock.start();
    double last = 0;
    double longest = 0;
    QEventLoop loop;
    QTimer beat;
    beat.setInterval(1);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const double now = clock.nsecsElapsed() / 1e6;
        longest = std::max(longest, now - last);
        last = now;
        if (done())
            loop.quit();
    });
    beat.start();
    loop.exec();
    return longest;
}

QString pictureOf(const QString &folder, qsizetype megabytes)
{
    const QString path = folder + u"/foto-%1mb.png"_s.arg(megabytes);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write the picture");
    file.write("\x89PNG\r\n\x1a\n");
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (qsizetype i = 0; i < megabytes; ++i) {
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(block.data()), block.size() / 4);
        file.write(block);
    }
    return path;
}

// The program copied beside its own config.ini and its modules, as a member
// unpacks it, with Catbox played by the server.
QString programFolder(const QString &folder, const BenchServer &server)
{
    const QString dir = folder + u"/program"_s;
    QDir().mkpath(dir);
    const QString built = QStringLiteral(ROZEVUZ_BINARY);
    const QDir builtDir = QFileInfo(built).dir();
    QFile::copy(built, dir + u"/rozevuz"_s);
    for (const QString &module : builtDir.entryList({u"librozevuz_*.so"_s}, QDir::Files))
        QFile::copy(builtDir.filePath(module), dir + u'/' + module);
    QFile config(dir + u"/config.ini"_s);
    if (!config.open(QIODevice::WriteOnly))
        qFatal("cannot write config.ini");
    config.write("[config]\r\nnick=bench\r\n[fontes]\r\ncatbox=" + server.url("/cbx") + "\r\n[imagens]\r\nordem=catbox\r\n");
    return dir;
}

void benchCommands(const BenchServer &server, const QString &program, const QString &picture, qsizetype megabytes,
                   int runs)
{
    std::vector<double> ours, curls, ourPeaks, curlPeaks;
    const QString curl = u"/usr/bin/curl"_s;
    for (int run = 0; run < runs; ++run) {
        const ChildRun a = runChild({program + u"/rozevuz"_s, u"upload"_s, picture}, program);
        const ChildRun b = runChild({curl, u"-s"_s, u"-o"_s, u"/dev/null"_s, u"-F"_s, u"reqtype=fileupload"_s, u"-F"_s,
                                     u"fileToUpload=@"_s + picture, QString::fromLatin1(server.url("/cbx/user/api.php"))},
                                    program);
        if (a.status != 0 || b.status != 0)
            qFatal("an upload failed (rozevuz %d, curl %d)", a.status, b.status);
        ours.push_back(a.ms);
        curls.push_back(b.ms);
        ourPeaks.push_back(a.peakMiB);
        curlPeaks.push_back(b.peakMiB);
    }
    const double fileMiB = double(megabytes);
    std::printf("%4lld MB  rozevuz upload %8.1f ms, curl -F %8.1f ms (medians of %d): %.2f x (goal: at most 1.50 x)\n",
                static_cast<long long>(megabytes), median(ours), median(curls), runs, median(ours) / median(curls));
    std::printf("%4lld MB  peak memory: rozevuz upload %.1f MiB, %.2f x the file (goal: under 2 x); curl %.1f MiB\n",
                static_cast<long long>(megabytes), median(ourPeaks), median(ourPeaks) / fileMiB, median(curlPeaks));
}

// The queue on this thread, as the upload window runs it.
void benchWindowThread(const QString &picture, qsizetype megabytes, int runs)
{
    std::vector<double> longest, idle, took;
    for (int run = 0; run < runs; ++run) {
        upload::UploadQueue queue;
        bool done = false;
        QObject::connect(&queue, &upload::UploadQueue::finished, [&] { done = true; });
        QElapsedTimer clock;
        clock.start();
        QString error;
        bool started = false;
        // Started from the loop, as a click would.
        QTimer::singleShot(5, [&] { started = queue.start({picture}, &error); });
        const double pause = longestPause([&] { return done; });
        if (!started || queue.results().first().address.isEmpty())
            qFatal("the upload failed: %s", qPrintable(error + queue.results().value(0).failures.join(u"; "_s)));
        took.push_back(clock.nsecsElapsed() / 1e6);
        longest.push_back(pause);
        QElapsedTimer idleFor;
        idleFor.start();
        idle.push_back(longestPause([&] { return idleFor.elapsed() > 300; }));
    }
    std::printf("%4lld MB  window's thread: longest pause %.1f ms (goal: at most 50 ms; idle loop %.1f ms), "
                "upload %.1f ms (medians of %d)\n",
                static_cast<long long>(megabytes), median(longest), median(idle), median(took), runs);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    QList<qsizetype> sizes;
    for (int i = 2; i < argc; ++i)
        sizes.append(QString::fromLocal8Bit(argv[i]).toLongLong());
    if (sizes.isEmpty())
        sizes = {20, 100};

    BenchServer server;
    server.postReply = server.url("/img/enviada.png");
    QTemporaryDir dir;
    const QString program = programFolder(dir.path(), server);
    setConfigFilePath(program + u"/config.ini"_s);
    setModuleFileForTests(RunTimeModule::Network, QStringLiteral(ROZEVUZ_NETWORK_MODULE));
    for (const qsizetype megabytes : sizes) {
        const QString picture = pictureOf(dir.path(), megabytes);
        benchCommands(server, program, picture, megabytes, runs);
        benchWindowThread(picture, megabytes, runs);
        QFile::remove(picture);
    }
    return 0;
}
