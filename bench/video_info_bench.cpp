// The video-information fill-in for one file, side by side with the mediainfo
// command-line program reading the same six parameters from the same file.
//
//   bench_video_info [--runs N] [FILE]
//
// The command is timed as a whole process: mediainfo --Legacy
// --Inform=file://TEMPLATE FILE. The fill-in is what a press costs after its
// file dialog: load libmediainfo, open the file, read the six values into the
// form, close. Its first run in a program, which loads the library, is timed
// inside fresh processes (this program with --fill-once FILE) that run
// alternately with the command; later runs, with the library loaded, inside
// this process. The fresh processes' whole time is shown too. It prints
// medians and asserts nothing.

#include <algorithm>
#include <cstdio>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "mediainfo/media_info_library.h"
#include "core/form/memory_form.h"
#include "mediainfo/video_info.h"

using namespace Qt::StringLiterals;

namespace {

const VideoInfoTargets &movieTargets()
{
    return videoInfoTabs().first();
}

// One press's work after the dialog: load, read, write the fields.
QString fillOnce(const QString &file)
{
    const std::optional<MediaInfoLibrary> library = MediaInfoLibrary::load(MediaInfoLibrary::defaultFileName());
    if (!library)
        return u"(library not loaded)"_s;
    MemoryForm form;
    const VideoInfoTargets &t = movieTargets();
    if (!fillVideoInfo(*library, file, t, form))
        return u"(file not read)"_s;
    return QStringList{form.text(t.size), form.text(t.videoCodec), form.text(t.audioCodec), form.text(t.resolution),
                       form.text(t.frameRate)}
        .join(u'|');
}

double milliseconds(qint64 nanoseconds)
{
    return double(nanoseconds) / 1e6;
}

double median(QList<qint64> samples)
{
    std::sort(samples.begin(), samples.end());
    const qsizetype n = samples.size();
    return n % 2 ? milliseconds(samples.at(n / 2)) : milliseconds(samples.at(n / 2 - 1) + samples.at(n / 2)) / 2;
}

// Runs a program to its end; returns its wall time in nanoseconds and its output.
qint64 timeRun(const QString &program, const QStringList &arguments, QByteArray *output = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    process.waitForFinished(-1);
    const qint64 elapsed = timer.nsecsElapsed();
    if (output)
        *output = process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        std::fprintf(stderr, "%s failed\n", qPrintable(program));
    return elapsed;
}

// The same six parameters, stream by stream, as the command's output template.
QString writeTemplate(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(u"template.txt"_s);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write("General;%FileSize/String4%|\n"
               "Video;%Codec/String%|%Width% x %Height%|%FrameRate%|\n"
               "Audio;%Codec/String%\n");
    return path;
}

// What a fresh program reports of its first fill-in: its time, then the fields.
struct FirstFill
{
    qint64 wallTime = 0; // the whole process
    qint64 fillTime = 0; // the fill-in inside it, library load included
    QByteArray fields;
};

FirstFill runFreshFill(const QString &file)
{
    QByteArray output;
    FirstFill result;
    result.wallTime = timeRun(QCoreApplication::applicationFilePath(), {u"--fill-once"_s, file}, &output);
    const QList<QByteArray> lines = output.split('\n');
    result.fillTime = lines.value(0).toLongLong();
    result.fields = lines.value(1);
    return result;
}

int compare(const QString &file, int runs)
{
    const QString mediainfo = QStandardPaths::findExecutable(u"mediainfo"_s);
    if (mediainfo.isEmpty()) {
        std::fprintf(stderr, "the mediainfo command is not installed\n");
        return 1;
    }
    QTemporaryDir dir;
    const QStringList commandArguments = {u"--Legacy"_s, u"--Inform=file://"_s + writeTemplate(dir), file};

    QByteArray commandOutput;
    const FirstFill warmUp = runFreshFill(file);
    timeRun(mediainfo, commandArguments, &commandOutput);
    std::printf("file:     %s\nfill-in:  %s\ncommand:  %s\n", qPrintable(file), warmUp.fields.constData(),
                commandOutput.trimmed().constData());

    QList<qint64> commandTimes;
    QList<qint64> firstFillTimes;
    QList<qint64> freshProcessTimes;
    for (int i = 0; i < runs; ++i) {
        const FirstFill fill = runFreshFill(file);
        firstFillTimes.append(fill.fillTime);
        freshProcessTimes.append(fill.wallTime);
        commandTimes.append(timeRun(mediainfo, commandArguments));
    }

    // Later presses: the library is already loaded in the running program.
    fillOnce(file);
    QList<qint64> laterFillTimes;
    QElapsedTimer timer;
    for (int i = 0; i < runs; ++i) {
        timer.start();
        fillOnce(file);
        laterFillTimes.append(timer.nsecsElapsed());
    }

    const double command = median(commandTimes);
    const auto row = [command](const char *label, double value) {
        std::printf("  %-46s %8.2f ms  %5.2f x command\n", label, value, value / command);
    };
    std::printf("\n%d runs of each, alternating; medians (goal: a fill-in in a running program at most 1.00 x "
                "the command):\n",
                runs);
    std::printf("  %-46s %8.2f ms\n", "mediainfo command (whole process)", command);
    row("fill-in, first in a program (loads library)", median(firstFillTimes));
    row("fill-in, later in the same program", median(laterFillTimes));
    row("fresh process doing one fill-in (start, exit)", median(freshProcessTimes));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({u"runs"_s, u"Runs of each side."_s, u"N"_s, u"30"_s});
    parser.addOption({u"fill-once"_s, u"Fill the fields from FILE once and print them."_s, u"FILE"_s});
    parser.addPositionalArgument(u"file"_s, u"The video file (default: the test fixture with video and audio)."_s);
    parser.addHelpOption();
    parser.process(app);

    if (parser.isSet(u"fill-once"_s)) {
        QElapsedTimer timer;
        timer.start();
        const QString fields = fillOnce(parser.value(u"fill-once"_s));
        std::printf("%lld\n%s\n", timer.nsecsElapsed(), qPrintable(fields));
        return 0;
    }
    const QStringList files = parser.positionalArguments();
    const QString file = files.isEmpty() ? QStringLiteral(ROZEVUZ_VIDEO_DATA "/video_audio.avi") : files.first();
    return compare(file, std::max(1, parser.value(u"runs"_s).toInt()));
}
