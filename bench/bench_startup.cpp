// Start-up of rozevuz against the bare Qt window program: wall time from
// process start to exit and peak resident memory, over several alternating
// runs. Both quit once their main window has been painted for the first time.
//
//   bench_startup [RUNS] [OTHER_ROZEVUZ]
//
// Needs a display (DISPLAY, or QT_QPA_PLATFORM=offscreen). OTHER_ROZEVUZ, an
// earlier build of the program, runs interleaved with the two, so that a
// change is measured before and after under the same load. Every run has a
// runtime and data folder of its own: no running instance's lock, and no
// forms left by a crash, take part.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Sample
{
    double milliseconds = 0;
    long peakKiB = 0;
};

Sample runOnce(const QByteArray &program, const QList<QByteArray> &args)
{
    QElapsedTimer timer;
    timer.start();
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<char *> argv{const_cast<char *>(program.constData())};
        for (const QByteArray &a : args)
            argv.push_back(const_cast<char *>(a.constData()));
        argv.push_back(nullptr);
        std::freopen("/dev/null", "w", stderr);
        ::execv(program.constData(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "%s exited abnormally (status %d)\n", program.constData(), status);
    return {timer.nsecsElapsed() / 1e6, usage.ru_maxrss};
}

struct Summary
{
    double min, median, max;
};

Summary summarize(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values.front(), values[values.size() / 2], values.back()};
}

void report(const char *name, const std::vector<Sample> &samples, Summary *time, Summary *memory)
{
    std::vector<double> ms;
    std::vector<double> kib;
    for (const Sample &s : samples) {
        ms.push_back(s.milliseconds);
        kib.push_back(double(s.peakKiB));
    }
    *time = summarize(ms);
    *memory = summarize(kib);
    std::printf("%-10s start-up ms  min %7.1f  median %7.1f  max %7.1f   peak RSS MiB  median %6.1f\n", name,
                time->min, time->median, time->max, memory->median / 1024.0);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;

    // A copy of rozevuz beside a config.ini, so that no settings warning waits for a click.
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("rozevuz"));
    QFile::copy(QStringLiteral(ROZEVUZ_BINARY), program);
    // The windows are a module the program opens from beside itself.
    QFile::copy(QStringLiteral(ROZEVUZ_WINDOWS_MODULE),
                dir.filePath(QFileInfo(QStringLiteral(ROZEVUZ_WINDOWS_MODULE)).fileName()));
    QFile config(dir.filePath(QStringLiteral("config.ini")));
    config.open(QIODevice::WriteOnly);
    config.write("[config]\r\ngrupo=\r\nimggrupo=\r\nnick=bench\r\n");
    config.close();
    QDir::setCurrent(dir.path());

    QDir(dir.path()).mkdir(QStringLiteral("run"));
    QFile::setPermissions(dir.filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", dir.filePath(QStringLiteral("run")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toLocal8Bit());

    const QByteArray rozevuz = program.toLocal8Bit();
    const QByteArray bare = QByteArrayLiteral(BARE_WINDOW_BINARY);
    QByteArray other;
    if (argc > 2) {
        const QString otherProgram = dir.filePath(QStringLiteral("other/rozevuz"));
        QDir(dir.path()).mkdir(QStringLiteral("other"));
        QFile::copy(QString::fromLocal8Bit(argv[2]), otherProgram);
        QFile::copy(config.fileName(), dir.filePath(QStringLiteral("other/config.ini")));
        other = otherProgram.toLocal8Bit();
    }
    runOnce(rozevuz, {"--quit-after-start"}); // warm the page cache for each
    runOnce(bare, {});
    if (!other.isEmpty())
        runOnce(other, {"--quit-after-start"});
    std::vector<Sample> ours;
    std::vector<Sample> floor;
    std::vector<Sample> others;
    for (int i = 0; i < runs; ++i) {
        ours.push_back(runOnce(rozevuz, {"--quit-after-start"}));
        floor.push_back(runOnce(bare, {}));
        if (!other.isEmpty())
            others.push_back(runOnce(other, {"--quit-after-start"}));
    }
    Summary ourTime, ourMemory, floorTime, floorMemory;
    report("rozevuz", ours, &ourTime, &ourMemory);
    report("bare Qt", floor, &floorTime, &floorMemory);
    std::printf("start-up ratio (median): %.2f x (goal: at most 1.20 x)    extra peak memory (median): %+.1f MiB "
                "(goal: at most +3.0 MiB)\n",
                ourTime.median / floorTime.median, (ourMemory.median - floorMemory.median) / 1024.0);
    if (!other.isEmpty()) {
        Summary otherTime, otherMemory;
        report("other", others, &otherTime, &otherMemory);
        std::printf("other's ratio (median):  %.2f x    extra peak memory (median): %+.1f MiB\n",
                    otherTime.median / floorTime.median, (otherMemory.median - floorMemory.median) / 1024.0);
    }
    return 0;
}
