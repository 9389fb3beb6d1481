// "Capturas do vídeo" on long videos: a 2-hour 1080p H.264 film and a
// 20-minute 720p episode, made here cheaply (ten seconds encoded with libx264,
// a key frame each ten seconds as encoders put them, the packets written again
// and again to the full length). For each: the time from opening the window to
// the first thumbnail and to all eight, the process's peak memory, and the
// longest pauses of the window's thread: the window's start (loading the
// module on the first run of a process), then the largest gap between beats of
// a 1 ms timer while the candidates arrive. Each run is a
// fresh process, so the first one also loads the module. Prints figures;
// asserts nothing.
//
//   build/bench/bench_frames [RUNS] [FOLDER]   (FOLDER keeps the videos between runs)
//   build/bench/bench_frames --show VIDEO      (the window on VIDEO, to look at)

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

#include "captures/capturas.h"
#include "core/frames/frames_loader.h"
#include "core/modules/module_loader.h"
#include "test_videos.h"
#include "typing_pauses.h"

using namespace Qt::StringLiterals;

namespace {

struct Film
{
    const char *name;
    int width;
    int height;
    qint64 durationMs;
};

const Film films[] = {
    {"filme_1080p_2h.mkv", 1920, 1080, 2 * 3600 * 1000},
    {"episodio_720p_20min.mkv", 1280, 720, 20 * 60 * 1000},
};

bool makeFilm(const QString &path, const Film &film)
{
    if (QFileInfo(path).size() > 0)
        return true;
    testvideos::Clip clip;
    clip.width = film.width;
    clip.height = film.height;
    clip.fps = 25;
    clip.frames = 250;
    clip.keyFrameInterval = 250;
    clip.encoder = "libx264";
    clip.repeatToMs = film.durationMs;
    QString error;
    if (!testvideos::make(path, clip, &error)) {
        std::fprintf(stderr, "bench_frames: %s: %s\n", qPrintable(path), qPrintable(error));
        return false;
    }
    return true;
}

double peakMemoryMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// One run in this process: prints "first all peak pause".
int measure(const QString &video)
{
    setModuleFileForTests(RunTimeModule::Frames, QStringLiteral(ROZEVUZ_FRAMES_MODULE));
    Tfrm_capturas window;
    window.show();
    // The window's first paint is not the decoding's: it is over before the clock starts.
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    QTest::qWait(200);
    auto *list = window.findChild<QListWidget *>(u"lst_capturas"_s);
    QElapsedTimer clock;
    double first = -1;
    QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, &window, [&] {
        if (first < 0)
            first = msSince(clock);
    });
    clock.start();
    if (!window.start(video))
        return 1;
    const double startPause = msSince(clock);
    const Pauses pauses = watchPauses([&] { return !window.roundRunning(); });
    const double all = msSince(clock);
    std::printf("%.1f %.1f %.1f %.1f %.1f %d\n", first, all, peakMemoryMiB(), startPause, pauses.longest,
                int(list->count()));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && QByteArray(argv[1]) == "--show") {
        QApplication app(argc, argv);
        setModuleFileForTests(RunTimeModule::Frames, QStringLiteral(ROZEVUZ_FRAMES_MODULE));
        Tfrm_capturas window;
        window.show();
        return window.start(QString::fromLocal8Bit(argv[2])) ? app.exec() : 1;
    }
    if (argc == 3 && QByteArray(argv[1]) == "--measure") {
        qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
        QApplication app(argc, argv);
        return measure(QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    QTemporaryDir temporary;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temporary.path();
    QDir().mkpath(folder);
    for (const Film &film : films) {
        const QString path = QDir(folder).filePath(QString::fromLatin1(film.name));
        QElapsedTimer making;
        making.start();
        if (!makeFilm(path, film))
            return 1;
        std::printf("%s: %lld min, %dx%d, %.0f MiB on disk (made or found in %.1f s)\n", film.name,
                    film.durationMs / 60000, film.width, film.height, QFileInfo(path).size() / 1048576.0,
                    making.elapsed() / 1000.0);
        std::printf("  run  first thumbnail ms  all eight ms  peak MiB  start() ms  longest pause after ms  thumbnails\n");
        for (int run = 1; run <= runs; ++run) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QCoreApplication::applicationFilePath(), {u"--measure"_s, path});
            child.waitForFinished(-1);
            const QStringList figures = QString::fromUtf8(child.readAllStandardOutput()).simplified().split(u' ');
            if (child.exitCode() != 0 || figures.size() != 6) {
                std::printf("  %3d  failed\n", run);
                continue;
            }
            std::printf("  %3d  %19s  %12s  %8s  %10s  %22s  %10s\n", run, qPrintable(figures[0]), qPrintable(figures[1]),
                        qPrintable(figures[2]), qPrintable(figures[3]), qPrintable(figures[4]), qPrintable(figures[5]));
        }
        std::fflush(stdout);
    }
    return 0;
}
