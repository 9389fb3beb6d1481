// Choosing the screenshots of a video, without a decoder: a stand-in video
// with key frames, black stretches and an end.
#include <QTest>

#include <functional>
#include <set>

#include "core/frames/frame_choice.h"
#include "core/frames/frame_names.h"

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(VideoFrame)

namespace {

// An 8×6 picture: a texture, or one flat grey level.
VideoFrame picture(qint64 timeMs, int flatLevel)
{
    VideoFrame frame;
    frame.width = 8;
    frame.height = 6;
    frame.stride = 8 * 4;
    frame.timeMs = timeMs;
    frame.pixels.resize(frame.stride * frame.height);
    auto *pixels = reinterpret_cast<quint32 *>(frame.pixels.data());
    for (int i = 0; i < 48; ++i) {
        const int level = flatLevel >= 0 ? flatLevel : ((i * 37 + int(timeMs / 40)) % 256);
        pixels[i] = 0xff000000u | quint32(level) << 16 | quint32(level) << 8 | quint32(level);
    }
    return frame;
}

// A video of `frameCount` pictures `frameMs` apart, with a key frame every
// `keyEvery` pictures; `black` says which times show a black screen.
class StandInVideo : public VideoFrameSource
{
public:
    StandInVideo(int frameCount, qint64 frameMs, int keyEvery, std::function<bool(qint64)> black = {})
        : m_frameCount(frameCount), m_frameMs(frameMs), m_keyEvery(keyEvery), m_black(std::move(black))
    {
    }

    qint64 durationMs() const override { return m_frameCount * m_frameMs; }

    bool frameAt(qint64 timeMs, VideoFrame *frame, QString *) override
    {
        ++calls;
        qint64 index = -1;
        for (qint64 i = 0; i < m_frameCount; i += m_keyEvery) {
            if (i * m_frameMs >= timeMs) {
                index = i;
                break;
            }
        }
        if (index < 0)
            index = std::min<qint64>(m_frameCount - 1, (timeMs + m_frameMs - 1) / m_frameMs);
        const qint64 at = index * m_frameMs;
        *frame = picture(at, m_black && m_black(at) ? 0 : -1);
        return true;
    }

    int calls = 0;

private:
    qint64 m_frameCount;
    qint64 m_frameMs;
    qint64 m_keyEvery;
    std::function<bool(qint64)> m_black;
};

} // namespace

class TestFrameChoice : public QObject
{
    Q_OBJECT

private slots:
    void firstRoundSpreadsFromFiveToNinetyFivePercent();
    void laterRoundsFallBetweenEarlierTimes();
    void shortRunningTimeGivesFewerTimes();
    void blankPictures_data();
    void blankPictures();
    void blackStretchIsSkippedForTheNextGoodPicture();
    void onlyBlackNearbyIsOfferedAsNotGood();
    void keyFramesFarApartNeverRepeatAPicture();
    void clipTooShortGivesWhatItHas();
    void fileNames_data();
    void fileNames();
};

void TestFrameChoice::firstRoundSpreadsFromFiveToNinetyFivePercent()
{
    const QList<qint64> times = frames::nextCandidateTimes({}, 7'200'000, 8);
    // 5 % of two hours is 6 minutes, 95 % is 114; seven equal steps between.
    QCOMPARE(times.size(), 8);
    QCOMPARE(times.first(), 360'000);
    QCOMPARE(times.last(), 6'840'000);
    for (qsizetype i = 1; i < times.size(); ++i)
        QVERIFY2(qAbs((times[i] - times[i - 1]) - 925'714) <= 1, qPrintable(QString::number(times[i])));
}

void TestFrameChoice::laterRoundsFallBetweenEarlierTimes()
{
    const qint64 duration = 600'000;
    QList<qint64> asked = frames::nextCandidateTimes({}, duration, 8);
    for (int round = 1; round <= 4; ++round) {
        const QList<qint64> next = frames::nextCandidateTimes(asked, duration, 8);
        QCOMPARE(next.size(), 8);
        for (const qint64 t : next) {
            QVERIFY2(!asked.contains(t), qPrintable(u"round %1 repeats %2"_s.arg(round).arg(t)));
            QVERIFY(t > duration * 5 / 100 && t < duration * 95 / 100);
        }
        QCOMPARE(std::set<qint64>(next.cbegin(), next.cend()).size(), size_t(8));
        asked += next;
    }
    // The second round: the seven midpoints of the first, then a quarter point.
    const QList<qint64> first = frames::nextCandidateTimes({}, duration, 8);
    const QList<qint64> second = frames::nextCandidateTimes(first, duration, 8);
    for (qsizetype i = 0; i + 1 < first.size(); ++i)
        QVERIFY(second.contains((first[i] + first[i + 1]) / 2));
}

void TestFrameChoice::shortRunningTimeGivesFewerTimes()
{
    // 5 % to 95 % of 20 ms is 1 to 19 ms: eight times fit, but a second
    // round finds only the gaps still two milliseconds wide.
    QList<qint64> asked = frames::nextCandidateTimes({}, 20, 8);
    QCOMPARE(asked.size(), 8);
    QList<qint64> all = asked;
    for (int round = 0; round < 5; ++round)
        all += frames::nextCandidateTimes(all, 20, 8);
    QCOMPARE(std::set<qint64>(all.cbegin(), all.cend()).size(), size_t(all.size()));
    QCOMPARE(all.size(), 19); // every millisecond from 1 to 19, once
    QVERIFY(frames::nextCandidateTimes({}, 3, 8).size() < 8);
    QVERIFY(frames::nextCandidateTimes({}, 0, 8).isEmpty());
}

void TestFrameChoice::blankPictures_data()
{
    QTest::addColumn<VideoFrame>("frame");
    QTest::addColumn<bool>("blank");
    QTest::newRow("black") << picture(0, 0) << true;
    QTest::newRow("near black") << picture(0, 20) << true;
    QTest::newRow("white") << picture(0, 255) << true;
    QTest::newRow("mid grey, flat but not dark") << picture(0, 128) << false;
    QTest::newRow("texture") << picture(0, -1) << false;
    VideoFrame titled = picture(0, 0);
    reinterpret_cast<quint32 *>(titled.pixels.data())[20] = 0xffffffffu; // one white pixel of 48
    QTest::newRow("black with a small title") << titled << true;
    VideoFrame faded = picture(0, -1);
    auto *pixels = reinterpret_cast<quint32 *>(faded.pixels.data());
    for (int i = 0; i < 48; ++i) {
        const quint32 level = 30 + (i % 3) * 4; // what is left of a texture near the end of a fade
        pixels[i] = 0xff000000u | level << 16 | level << 8 | level;
    }
    QTest::newRow("fade") << faded << true;
    VideoFrame night = picture(0, 0);
    pixels = reinterpret_cast<quint32 *>(night.pixels.data());
    for (int i = 0; i < 48; i += 3)
        pixels[i] = 0xff707070u; // a third of the picture lit: a dark scene, not a black screen
    QTest::newRow("dark scene") << night << false;
    QTest::newRow("null") << VideoFrame() << true;
}

void TestFrameChoice::blankPictures()
{
    QFETCH(VideoFrame, frame);
    QFETCH(bool, blank);
    QCOMPARE(frames::looksBlank(frame), blank);
}

void TestFrameChoice::blackStretchIsSkippedForTheNextGoodPicture()
{
    // Ten minutes at 25 pictures a second, a key frame each second; the
    // second 30 to 38 are black, the candidate at 30 s lands in it.
    StandInVideo video(15'000, 40, 25, [](qint64 t) { return t >= 30'000 && t < 38'000; });
    frames::FrameChooser chooser(video);
    QCOMPARE(chooser.retryStepMs(), 3000);
    QString error;
    const std::optional<frames::Candidate> candidate = chooser.candidateAt(30'000, &error);
    QVERIFY(candidate);
    QVERIFY(candidate->good);
    QCOMPARE(candidate->frame.timeMs, 39'000); // tried 30, 33, 36, then 39
    QVERIFY(!frames::looksBlank(candidate->frame));
}

void TestFrameChoice::onlyBlackNearbyIsOfferedAsNotGood()
{
    StandInVideo video(15'000, 40, 25, [](qint64 t) { return t < 300'000; });
    frames::FrameChooser chooser(video);
    QString error;
    const std::optional<frames::Candidate> candidate = chooser.candidateAt(30'000, &error);
    QVERIFY(candidate);
    QVERIFY(!candidate->good);
    QCOMPARE(candidate->frame.timeMs, 30'000); // the first black picture, not a later one
    QCOMPARE(video.calls, 6);
}

void TestFrameChoice::keyFramesFarApartNeverRepeatAPicture()
{
    // Key frames every 20 s in a 60 s video: eight candidates cannot all
    // find a key frame of their own.
    StandInVideo video(1500, 40, 500);
    frames::FrameChooser chooser(video);
    QList<qint64> times;
    QString error;
    for (int round = 0; round < 2; ++round) {
        for (const qint64 t : chooser.nextRound()) {
            if (const std::optional<frames::Candidate> c = chooser.candidateAt(t, &error))
                times.append(c->frame.timeMs);
        }
    }
    QVERIFY(!times.isEmpty());
    QCOMPARE(std::set<qint64>(times.cbegin(), times.cend()).size(), size_t(times.size()));
}

void TestFrameChoice::clipTooShortGivesWhatItHas()
{
    // Three pictures in all, at 0, 40 and 80 ms; the first is before 5 %.
    StandInVideo video(3, 40, 1);
    QString error;
    const QList<frames::Candidate> chosen = frames::chooseRound(video, 8, &error);
    QCOMPARE(chosen.size(), 2);
    QList<qint64> times;
    for (const frames::Candidate &c : chosen)
        times.append(c.frame.timeMs);
    QCOMPARE(times, (QList<qint64>{40, 80}));
}

void TestFrameChoice::fileNames_data()
{
    QTest::addColumn<QString>("video");
    QTest::addColumn<QList<qint64>>("times");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("film") << u"/v/Filme.mkv"_s << QList<qint64>{754'000, 7'199'999}
                          << QStringList{u"Filme_00-12-34.png"_s, u"Filme_01-59-59.png"_s};
    QTest::newRow("accented, dotted") << u"/v/Ação 2.0 – parte 1.avi"_s << QList<qint64>{61'000}
                                      << QStringList{u"Ação 2.0 – parte 1_00-01-01.png"_s};
    QTest::newRow("two in one second")
        << u"clip.mp4"_s << QList<qint64>{1'040, 1'500, 2'000}
        << QStringList{u"clip_00-00-01-040.png"_s, u"clip_00-00-01-500.png"_s, u"clip_00-00-02-000.png"_s};
    QTest::newRow("no base name") << u"/v/.mkv"_s << QList<qint64>{0} << QStringList{u"captura_00-00-00.png"_s};
}

void TestFrameChoice::fileNames()
{
    QFETCH(QString, video);
    QFETCH(QList<qint64>, times);
    QFETCH(QStringList, names);
    QCOMPARE(frames::frameFileNames(video, times), names);
}

QTEST_GUILESS_MAIN(TestFrameChoice)
#include "test_frame_choice.moc"
