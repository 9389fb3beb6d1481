// The frames module on real videos made by the test, and the shots command.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <cmath>
#include <memory>
#include <set>

#include <unistd.h>

#include "captures/frame_images.h"
#include "captures/shots_command.h"
#include "core/frames/frame_names.h"
#include "core/frames/frame_choice.h"
#include "core/frames/frames_loader.h"
#include "core/modules/module_loader.h"
#include "core/files/atomic_file.h"
#include "video_clips.h"

using namespace Qt::StringLiterals;

namespace {

std::unique_ptr<VideoFrameSource> openVideo(const QString &path, QString *error)
{
    const OpenVideoFunction open = loadFramesModule(error);
    if (!open)
        return nullptr;
    return std::unique_ptr<VideoFrameSource>(open(path, error));
}

struct CommandResult
{
    int status;
    QString out;
    QString err;
};

// Every file under `folder`, by name relative to it.
QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    return files;
}

// The mean and the spread of a picture's brightness (0 to 255).
struct Brightness
{
    double mean = 0;
    double deviation = 0;
};

Brightness brightnessOf(const VideoFrame &frame)
{
    double sum = 0, squares = 0;
    const qsizetype count = qsizetype(frame.width) * frame.height;
    for (int y = 0; y < frame.height; ++y) {
        const auto *row = reinterpret_cast<const quint32 *>(frame.pixels.constData() + y * frame.stride);
        for (int x = 0; x < frame.width; ++x) {
            const double luma = 0.2126 * qRed(row[x]) + 0.7152 * qGreen(row[x]) + 0.0722 * qBlue(row[x]);
            sum += luma;
            squares += luma * luma;
        }
    }
    const double mean = sum / double(count);
    return {mean, std::sqrt(std::max(0.0, squares / double(count) - mean * mean))};
}

// The `ffmpeg` command's own picture at `seconds`, as 32-bit BGRA (the
// byte order of QImage's RGB32 here): it turns pictures as players do.
QByteArray ffmpegPicture(const QString &video, double seconds)
{
    QProcess ffmpeg;
    ffmpeg.start(u"ffmpeg"_s, {u"-v"_s, u"error"_s, u"-ss"_s, QString::number(seconds), u"-i"_s, video,
                               u"-frames:v"_s, u"1"_s, u"-f"_s, u"rawvideo"_s, u"-pix_fmt"_s, u"bgra"_s, u"-"_s});
    if (!ffmpeg.waitForFinished(60'000) || ffmpeg.exitCode() != 0)
        return {};
    return ffmpeg.readAllStandardOutput();
}

// How far apart two pictures of one size are: the mean difference of a
// colour, from 0 to 255.
double meanDifference(const QByteArray &a, const QByteArray &b)
{
    double total = 0;
    qsizetype colours = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (i % 4 == 3)
            continue; // alpha
        total += std::abs(int(uchar(a[i])) - int(uchar(b[i])));
        ++colours;
    }
    return total / double(std::max<qsizetype>(1, colours));
}

CommandResult runShots(const QStringList &args)
{
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    const int status = runShotsCommand(args, outStream, errStream);
    outStream.flush();
    errStream.flush();
    return {status, out, err};
}

} // namespace

class TestFramesModule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void chosenFramesAreDistinctWholeAndNotDark_data();
    void chosenFramesAreDistinctWholeAndNotDark();
    void sparseKeyFramesStillGiveEightTimesARound();
    void anamorphicComesOutAtItsShownWidth();
    void turnedVideoComesOutAsPlayersShowIt_data();
    void turnedVideoComesOutAsPlayersShowIt();
    void transportStreamLandsOnTheKeyFrameAtTheTime_data();
    void transportStreamLandsOnTheKeyFrameAtTheTime();
    void hdrIsToneMappedToLookLikeSdr_data();
    void hdrIsToneMappedToLookLikeSdr();
    void clipTooShortGivesWhatItHas();
    void notAVideoIsRefusedWithAReason();
    void shotsExitStatus_data();
    void shotsExitStatus();
    void shotsWritesNamedPngs();
    void shotsSaysWhenTheClipIsTooShort();
    void shotsThroughTheProgram();
    void anotherUsersLinkIsRefused_data();
    void anotherUsersLinkIsRefused();
    void theUsersOwnFolderLinkIsFollowed();
    void shotsWithoutTheWindowsModule();

private:
    QTemporaryDir m_dir;
    VideoClips m_clips;
};

void TestFramesModule::initTestCase()
{
    useBuiltFramesModule();
    QVERIFY(m_dir.isValid());
    QString error;
    QVERIFY2(m_clips.make(m_dir, &error), qPrintable(error));
}

void TestFramesModule::cleanup()
{
    useBuiltFramesModule();
}

void TestFramesModule::chosenFramesAreDistinctWholeAndNotDark_data()
{
    QTest::addColumn<QString>("video");
    QTest::newRow("black start and fade") << m_clips.blackStartAndFade;
    QTest::newRow("accented name") << m_clips.accented;
}

void TestFramesModule::chosenFramesAreDistinctWholeAndNotDark()
{
    QFETCH(QString, video);
    QString error;
    const std::unique_ptr<VideoFrameSource> source = openVideo(video, &error);
    QVERIFY2(source, qPrintable(error));
    // Matroska counts to the last picture's start: 19.9 s.
    QVERIFY2(source->durationMs() >= 19'900 && source->durationMs() <= 20'000, qPrintable(QString::number(source->durationMs())));
    frames::FrameChooser chooser(*source);
    std::set<qint64> times;
    int offered = 0;
    for (int round = 0; round < 2; ++round) {
        for (const qint64 t : chooser.nextRound()) {
            const std::optional<frames::Candidate> c = chooser.candidateAt(t, &error);
            QVERIFY2(c, qPrintable(error));
            ++offered;
            times.insert(c->frame.timeMs);
            QCOMPARE(c->frame.width, 64);
            QCOMPARE(c->frame.height, 48);
            QCOMPARE(c->frame.pixels.size(), 64 * 48 * 4);
            const QByteArray at = QByteArray::number(c->frame.timeMs);
            QVERIFY2(c->good && !frames::looksBlank(c->frame), at.constData());
            // Nothing from the black stretches: before 2 s, and 8 s to 9 s.
            QVERIFY2(c->frame.timeMs >= 2000, at.constData());
            QVERIFY2(c->frame.timeMs < 8000 || c->frame.timeMs >= 9000, at.constData());
        }
    }
    QCOMPARE(offered, 16);
    QCOMPARE(times.size(), size_t(16));
}

// Key frames ten seconds apart in a minute: the times of a round are under
// eight seconds apart, so each picture is decoded at its own time, not
// taken from the next key frame another time already took.
void TestFramesModule::sparseKeyFramesStillGiveEightTimesARound()
{
    QString error;
    const std::unique_ptr<VideoFrameSource> source = openVideo(m_clips.sparseKeyFrames, &error);
    QVERIFY2(source, qPrintable(error));
    frames::FrameChooser chooser(*source);
    std::set<qint64> times;
    for (int round = 0; round < 2; ++round) {
        const QList<qint64> asked = chooser.nextRound();
        QCOMPARE(asked.size(), frames::roundSize);
        for (const qint64 t : asked) {
            const std::optional<frames::Candidate> c = chooser.candidateAt(t, &error);
            QVERIFY2(c, qPrintable(error));
            const QByteArray at = QByteArray::number(t) + " -> " + QByteArray::number(c->frame.timeMs);
            QVERIFY2(c->good, at.constData());
            // The picture at the time, or a key frame under a second on.
            QVERIFY2(c->frame.timeMs >= t && c->frame.timeMs < t + 1000, at.constData());
            times.insert(c->frame.timeMs);
        }
    }
    QCOMPARE(times.size(), size_t(2 * frames::roundSize));
}

void TestFramesModule::anamorphicComesOutAtItsShownWidth()
{
    QString error;
    const std::unique_ptr<VideoFrameSource> source = openVideo(m_clips.anamorphic, &error);
    QVERIFY2(source, qPrintable(error));
    VideoFrame frame;
    QVERIFY2(source->frameAt(2000, &frame, &error), qPrintable(error));
    QCOMPARE(frame.width, 96);
    QCOMPARE(frame.height, 48);
    QCOMPARE(frame.stride, 96 * 4);
    QCOMPARE(frame.timeMs, 2000); // a key frame each second: exactly there
}

// A phone's clip, stored 640×360 and tagged to be turned a quarter
// clockwise, and clips turned the other ways: as the `ffmpeg` command (and
// every player) shows them.
void TestFramesModule::turnedVideoComesOutAsPlayersShowIt_data()
{
    QTest::addColumn<QString>("video");
    QTest::addColumn<QSize>("shown");
    QTest::newRow("a quarter clockwise") << m_clips.turned << QSize(360, 640);
    QTest::newRow("upside down") << m_clips.upsideDown << QSize(64, 48);
    QTest::newRow("a quarter counter-clockwise") << m_clips.turnedBack << QSize(48, 64);
}

void TestFramesModule::turnedVideoComesOutAsPlayersShowIt()
{
    QFETCH(QString, video);
    QFETCH(QSize, shown);
    QString error;
    const std::unique_ptr<VideoFrameSource> source = openVideo(video, &error);
    QVERIFY2(source, qPrintable(error));
    VideoFrame frame;
    QVERIFY2(source->frameAt(1000, &frame, &error), qPrintable(error));
    QCOMPARE(frame.timeMs, 1000);
    QCOMPARE(QSize(frame.width, frame.height), shown);
    QCOMPARE(frame.stride, shown.width() * 4);
    const QByteArray reference = ffmpegPicture(video, 1.0);
    QCOMPARE(reference.size(), frame.pixels.size());
    // The same picture, up to the scalers' rounding; turned the other way
    // the texture would not line up at all.
    const double difference = meanDifference(frame.pixels, reference);
    QVERIFY2(difference < 4, qPrintable(QString::number(difference)));
}

// MPEG-TS places a seek by decoding time, which runs ahead of the shown
// time when pictures are reordered; the key frame at the time asked is the
// one given, not the next one.
void TestFramesModule::transportStreamLandsOnTheKeyFrameAtTheTime_data()
{
    QTest::addColumn<qint64>("asked");
    QTest::addColumn<qint64>("shown");
    QTest::newRow("on a key frame") << qint64(2000) << qint64(2000);
    QTest::newRow("just before one") << qint64(2950) << qint64(3000);
    QTest::newRow("the first") << qint64(0) << qint64(0);
}

void TestFramesModule::transportStreamLandsOnTheKeyFrameAtTheTime()
{
    QFETCH(qint64, asked);
    QFETCH(qint64, shown);
    QString error;
    const std::unique_ptr<VideoFrameSource> source = openVideo(m_clips.transportStream, &error);
    QVERIFY2(source, qPrintable(error));
    VideoFrame frame;
    QVERIFY2(source->frameAt(asked, &frame, &error), qPrintable(error));
    QCOMPARE(frame.timeMs, shown);
}

// The same scene made in BT.2020 at 10 bits and as SDR: tone-mapped, the
// HDR picture is about as bright and as contrasted as the SDR one (read as
// SDR it would be grey and flat), and the dark-picture test judges it so.
void TestFramesModule::hdrIsToneMappedToLookLikeSdr_data()
{
    QTest::addColumn<QString>("video");
    QTest::newRow("PQ") << m_clips.pq;
    QTest::newRow("HLG") << m_clips.hlg;
}

void TestFramesModule::hdrIsToneMappedToLookLikeSdr()
{
    QFETCH(QString, video);
    QString error;
    const std::unique_ptr<VideoFrameSource> hdr = openVideo(video, &error);
    QVERIFY2(hdr, qPrintable(error));
    const std::unique_ptr<VideoFrameSource> sdr = openVideo(m_clips.sdr, &error);
    QVERIFY2(sdr, qPrintable(error));
    VideoFrame hdrFrame, sdrFrame;
    QVERIFY2(hdr->frameAt(1000, &hdrFrame, &error), qPrintable(error));
    QVERIFY2(sdr->frameAt(1000, &sdrFrame, &error), qPrintable(error));
    QCOMPARE(hdrFrame.width, sdrFrame.width);
    QCOMPARE(hdrFrame.height, sdrFrame.height);
    const Brightness tonemapped = brightnessOf(hdrFrame), reference = brightnessOf(sdrFrame);
    const QByteArray figures = "HDR " + QByteArray::number(tonemapped.mean) + " ± "
                               + QByteArray::number(tonemapped.deviation) + ", SDR " + QByteArray::number(reference.mean)
                               + " ± " + QByteArray::number(reference.deviation);
    // Read as SDR the PQ picture is a fifth darker with half the contrast,
    // the HLG one a seventh darker; tone-mapped, within a few hundredths,
    // the highlights rolled off a little flatter.
    QVERIFY2(std::abs(tonemapped.mean - reference.mean) < 0.1 * reference.mean, figures.constData());
    QVERIFY2(tonemapped.deviation > 0.75 * reference.deviation && tonemapped.deviation < 1.25 * reference.deviation,
             figures.constData());
    QVERIFY(!frames::looksBlank(hdrFrame));
}

void TestFramesModule::clipTooShortGivesWhatItHas()
{
    QString error;
    const std::unique_ptr<VideoFrameSource> source = openVideo(m_clips.tooShort, &error);
    QVERIFY2(source, qPrintable(error));
    const QList<frames::Candidate> chosen = frames::chooseRound(*source, 8, &error);
    QVERIFY(!chosen.isEmpty());
    QVERIFY(chosen.size() <= 3);
    std::set<qint64> times;
    for (const frames::Candidate &c : chosen)
        times.insert(c.frame.timeMs);
    QCOMPARE(times.size(), size_t(chosen.size()));
}

void TestFramesModule::notAVideoIsRefusedWithAReason()
{
    QString error;
    QVERIFY(!openVideo(m_clips.notAVideo, &error));
    QVERIFY(!error.isEmpty());
    error.clear();
    QVERIFY(!openVideo(m_dir.filePath(u"missing.mkv"_s), &error));
    QVERIFY(!error.isEmpty());
}

void TestFramesModule::shotsExitStatus_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("moduleMissing");
    QTest::addColumn<int>("status");
    const QString out = m_dir.filePath(u"status-out"_s);
    const QString video = m_clips.blackStartAndFade;
    QTest::newRow("no arguments") << QStringList{} << false << 2;
    QTest::newRow("no folder") << QStringList{video} << false << 2;
    QTest::newRow("-o without a value") << QStringList{video, u"-o"_s} << false << 2;
    QTest::newRow("-n zero") << QStringList{video, u"-n"_s, u"0"_s, u"-o"_s, out} << false << 2;
    QTest::newRow("-n not a number") << QStringList{video, u"-n"_s, u"four"_s, u"-o"_s, out} << false << 2;
    QTest::newRow("unknown option") << QStringList{video, u"--all"_s, u"-o"_s, out} << false << 2;
    QTest::newRow("two videos") << QStringList{video, video, u"-o"_s, out} << false << 2;
    QTest::newRow("missing video") << QStringList{m_dir.filePath(u"none.mkv"_s), u"-o"_s, out} << false << 2;
    QTest::newRow("not a video") << QStringList{m_clips.notAVideo, u"-o"_s, out} << false << 2;
    QTest::newRow("module missing") << QStringList{video, u"-o"_s, out} << true << 3;
    // A folder that cannot be made: its parent is a file.
    QTest::newRow("write fails") << QStringList{video, u"-o"_s, m_clips.notAVideo + u"/sub"_s} << false << 3;
    QTest::newRow("written") << QStringList{video, u"-n"_s, u"2"_s, u"-o"_s, out} << false << 0;
}

void TestFramesModule::shotsExitStatus()
{
    QFETCH(QStringList, args);
    QFETCH(bool, moduleMissing);
    QFETCH(int, status);
    if (moduleMissing)
        setModuleMissingForTests(RunTimeModule::Frames);
    const CommandResult result = runShots(args);
    QCOMPARE(result.status, status);
    if (status == 0) {
        QVERIFY(result.err.isEmpty());
        QCOMPARE(result.out.split(u'\n', Qt::SkipEmptyParts).size(), 2);
    } else {
        QVERIFY(result.out.isEmpty());
        QVERIFY(result.err.startsWith(u"rozevuz shots: "_s));
    }
    if (moduleMissing)
        QVERIFY2(result.err.contains(u"módulo"_s), qPrintable(result.err));
}

void TestFramesModule::shotsWritesNamedPngs()
{
    const QString folder = m_dir.filePath(u"pngs"_s);
    const CommandResult result = runShots({m_clips.accented, u"-o"_s, folder});
    QCOMPARE(result.status, 0);
    const QStringList paths = result.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(paths.size(), 4);
    const QRegularExpression name(u"^Ação – São João_00-00-[01]\\d\\.png$"_s);
    QStringList sorted = paths;
    sorted.sort();
    QCOMPARE(paths, sorted); // in the order of the video
    for (const QString &path : paths) {
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(folder).absoluteFilePath());
        QVERIFY2(name.match(QFileInfo(path).fileName()).hasMatch(), qPrintable(path));
        QImage image;
        QVERIFY2(image.load(path, "PNG"), qPrintable(path));
        QCOMPARE(image.size(), QSize(64, 48));
    }
}

void TestFramesModule::shotsSaysWhenTheClipIsTooShort()
{
    const QString folder = m_dir.filePath(u"short"_s);
    const CommandResult result = runShots({m_clips.tooShort, u"-n"_s, u"4"_s, u"-o"_s, folder});
    QCOMPARE(result.status, 0);
    const qsizetype written = result.out.split(u'\n', Qt::SkipEmptyParts).size();
    QVERIFY(written > 0 && written < 4);
    QCOMPARE(result.err, u"rozevuz shots: "_s + m_clips.tooShort
                             + u": o vídeo é curto demais para 4 imagens diferentes; só %1\n"_s.arg(written));
}

void TestFramesModule::shotsThroughTheProgram()
{
    const QString folder = m_dir.filePath(u"program"_s);
    QProcess program;
    program.start(QStringLiteral(ROZEVUZ_BINARY), {u"shots"_s, m_clips.anamorphic, u"-n"_s, u"1"_s, u"-o"_s, folder});
    QVERIFY(program.waitForFinished(60'000));
    QCOMPARE(program.exitCode(), 0);
    const QString path = QString::fromUtf8(program.readAllStandardOutput()).trimmed();
    QImage image;
    QVERIFY2(image.load(path), qPrintable(path));
    QCOMPARE(image.size(), QSize(96, 48));
}

// A link another user planted, as the folder, as a folder above it or as
// the picture's own name, would send the pictures (or overwrite a file) where
// that user chose: refused with the reason, nothing written there.
void TestFramesModule::anotherUsersLinkIsRefused_data()
{
    QTest::addColumn<QString>("planted"); // "folder", "above" or "file"
    QTest::newRow("the folder") << u"folder"_s;
    QTest::newRow("a folder above it") << u"above"_s;
    QTest::newRow("the picture's name") << u"file"_s;
}

void TestFramesModule::anotherUsersLinkIsRefused()
{
    QFETCH(QString, planted);
    if (::geteuid() != 0)
        QSKIP("a link of another owner can only be made as root");
    constexpr uid_t nobody = 65534;
    const QTemporaryDir shared;
    const QString victim = shared.filePath(u"victim"_s);
    QVERIFY(QDir().mkpath(victim));
    const QString victimFile = victim + u"/precious.png"_s;
    QVERIFY(writeFileAtomically(victimFile, "the user's own file").isEmpty());

    QString folder = shared.filePath(u"capturas"_s);
    const QString video = m_clips.blackStartAndFade;
    const QString name = frames::frameFileNames(video, {0}).constFirst();
    QString link;
    if (planted == u"folder") {
        link = folder;
    } else if (planted == u"above") {
        link = shared.filePath(u"above"_s);
        folder = link + u"/capturas"_s;
    } else {
        QVERIFY(QDir().mkpath(folder));
        link = folder + u'/' + name;
    }
    QVERIFY(QFile::link(planted == u"file" ? victimFile : victim, link));
    QCOMPARE(::lchown(QFile::encodeName(link).constData(), nobody, nobody), 0);

    QStringList written;
    const frames::Picture picture{.image = QImage(8, 8, QImage::Format_RGB32), .timeMs = 0};
    const QString error = frames::savePictures({picture}, video, folder, &written);
    QVERIFY2(error.contains(u"link simbólico de outro usuário"_s), qPrintable(error));
    QVERIFY(written.isEmpty());
    QCOMPARE(filesUnder(victim), QStringList{u"precious.png"_s});
    QFile kept(victimFile);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), "the user's own file"_ba);

    if (planted != u"file") {
        const CommandResult result = runShots({video, u"-n"_s, u"1"_s, u"-o"_s, folder});
        QCOMPARE(result.status, 3);
        QVERIFY2(result.err.contains(u"link simbólico de outro usuário"_s), qPrintable(result.err));
        QCOMPARE(filesUnder(victim), QStringList{u"precious.png"_s});
    }
}

void TestFramesModule::theUsersOwnFolderLinkIsFollowed()
{
    const QTemporaryDir shared;
    const QString real = shared.filePath(u"real"_s);
    QVERIFY(QDir().mkpath(real));
    const QString folder = shared.filePath(u"capturas"_s);
    QVERIFY(QFile::link(real, folder));
    const CommandResult result = runShots({m_clips.blackStartAndFade, u"-n"_s, u"1"_s, u"-o"_s, folder});
    QCOMPARE(result.status, 0);
    QCOMPARE(QDir(real).entryList(QDir::Files).size(), 1);
}

// The command lives in the windows module: a copy of the program with no
// module beside it says so and exits 3, as for the frames module.
void TestFramesModule::shotsWithoutTheWindowsModule()
{
    const QString program = m_dir.filePath(u"alone/rozevuz"_s);
    QVERIFY(QDir().mkpath(QFileInfo(program).absolutePath()));
    QVERIFY(QFile::copy(QStringLiteral(ROZEVUZ_BINARY), program));
    QProcess run;
    run.start(program, {u"shots"_s, m_clips.anamorphic, u"-o"_s, m_dir.filePath(u"alone/out"_s)});
    QVERIFY(run.waitForFinished(60'000));
    QCOMPARE(run.exitCode(), 3);
    QVERIFY(run.readAllStandardOutput().isEmpty());
    QVERIFY(QString::fromUtf8(run.readAllStandardError()).contains(moduleName(RunTimeModule::Windows)));
}

QTEST_GUILESS_MAIN(TestFramesModule)
#include "test_frames_module.moc"
