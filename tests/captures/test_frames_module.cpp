// The frames module on real videos made by the test, and the shots command.
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <memory>
#include <set>

#include "captures/shots_command.h"
#include "core/frames/frame_choice.h"
#include "core/frames/frames_loader.h"
#include "core/modules/module_loader.h"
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
    void anamorphicComesOutAtItsShownWidth();
    void clipTooShortGivesWhatItHas();
    void notAVideoIsRefusedWithAReason();
    void shotsExitStatus_data();
    void shotsExitStatus();
    void shotsWritesNamedPngs();
    void shotsThroughTheProgram();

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
        setModuleMissingForTests(framesModule);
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

QTEST_GUILESS_MAIN(TestFramesModule)
#include "test_frames_module.moc"
