// Loading the MediaInfo library and filling a tab's fields from a video file.
#include <clocale>
#include <locale.h>
#include <string>

#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>
#include <QTest>

#include "mediainfo/media_info_library.h"
#include "core/form/memory_form.h"
#include "video_fixtures.h"
#include "mediainfo/video_info.h"

using namespace Qt::StringLiterals;

namespace {

// The first entry of videoInfoTabs() is taken as the movie tab, and every fill in this file writes
// to that tab's five targets.
const VideoInfoTargets &movieTargets()
{
    return videoInfoTabs().first();
}

// The movie tab's five fields, each holding something the fill-in must replace
// (or, when it stops early, leave alone); the codec lists have an item chosen.
MemoryForm filledMovieForm()
{
    const VideoInfoTargets &t = movieTargets();
    // Both codec fields are Combo fields with fixed item lists, so a test can tell whether a
    // written codec text matched an item; RMVB and AAC both sit at index 2.
    MemoryForm form({
        {.name = t.size},
        {.name = t.videoCodec, .kind = FieldKind::Combo, .items = {u"XviD"_s, u"DivX"_s, u"RMVB"_s, u"x264"_s, u"Outro"_s}},
        {.name = t.audioCodec, .kind = FieldKind::Combo, .items = {u"MP3"_s, u"AC3"_s, u"AAC"_s, u"Outro"_s}},
        {.name = t.resolution},
        {.name = t.frameRate},
    });
    form.setText(t.size, u"typed size"_s);
    // Index 2 matches RMVB's position in the list above; tests expect this index to survive
    // whenever the written codec is not one of the items.
    form.setComboState(t.videoCodec, u"RMVB"_s, 2);
    form.setComboState(t.audioCodec, u"AAC"_s, 2);
    form.setText(t.resolution, u"typed resolution"_s);
    form.setText(t.frameRate, u"typed frame rate"_s);
    return form;
}

// The returned VideoFixture has an empty path, so it can be compared field by field with
// COMPARE_VIDEO_FIELDS against any fixture.
VideoFixture movieFields(const MemoryForm &form)
{
    return fieldsOf(form, movieTargets());
}

// qFatal ends the whole test run, so a library that will not load stops everything before any form
// is filled.
MediaInfoLibrary loadOrFail(const QString &fileName)
{
    std::optional<MediaInfoLibrary> library = MediaInfoLibrary::load(fileName);
    if (!library)
        qFatal("could not load %s", qPrintable(fileName));
    return *library;
}

// The calls the stand-in library has seen since the last clear.
QStringList fakeCalls()
{
    using LogFunction = const wchar_t *(*)();
    // Resolves the logging export of the complete fake library by its file name; splitting with
    // SkipEmptyParts means a trailing newline adds no empty entry.
    const auto log = reinterpret_cast<LogFunction>(QLibrary::resolve(u"" FAKE_MEDIAINFO_COMPLETE ""_s,
                                                                     "fake_mediainfo_log"));
    return QString::fromWCharArray(log()).split(u'\n', Qt::SkipEmptyParts);
}

void clearFakeCalls()
{
    using ClearFunction = void (*)();
    // Empties the fake library's log so that fakeCalls() afterwards holds only what the following
    // fillVideoInfo did.
    reinterpret_cast<ClearFunction>(QLibrary::resolve(u"" FAKE_MEDIAINFO_COMPLETE ""_s, "fake_mediainfo_clear"))();
}

// Expected log for one full fill: three setup calls, then one Get per parameter (Width and Height
// both feed resolution), then Close and Delete. A row's callsMade counts from the start, so 4 ends
// with the FileSize Get and 9 with the FrameRate Get.
QStringList fakeCallsFor(const QString &path)
{
    return {
        u"New"_s,
        u"Option Legacy 1"_s,
        u"Open "_s + path,
        u"Get 0 0 FileSize/String4 1 0"_s,
        u"Get 1 0 Codec/String 1 0"_s,
        u"Get 2 0 Codec/String 1 0"_s,
        u"Get 1 0 Width 1 0"_s,
        u"Get 1 0 Height 1 0"_s,
        u"Get 1 0 FrameRate 1 0"_s,
        u"Close"_s,
        u"Delete"_s,
    };
}

} // namespace

class TestVideoInfo : public QObject
{
    Q_OBJECT

private slots:
    void entryPointsCoverTheThreeVariants()
    {
        const QStringList &names = MediaInfoLibrary::requiredEntryPoints();
        // 30 is 10 operations times 3 prefixes; with all 30 distinct names found below, the list
        // holds exactly these and nothing else.
        QCOMPARE(names.size(), 30);
        for (const QString &operation : {u"New"_s, u"Delete"_s, u"Open"_s, u"Close"_s, u"Inform"_s, u"GetI"_s,
                                         u"Get"_s, u"Option"_s, u"State_Get"_s, u"Count_Get"_s}) {
            for (const QString &variant : {u"MediaInfo_"_s, u"MediaInfoA_"_s, u"MediaInfoList_"_s})
                QVERIFY2(names.contains(variant + operation), qPrintable(variant + operation));
        }
    }

    void installedLibraryLoadsByItsName()
    {
        // Needs the system MediaInfo library installed under this name, or both checks fail.
        QCOMPARE(MediaInfoLibrary::defaultFileName(), u"libmediainfo.so.0"_s);
        QVERIFY(MediaInfoLibrary::load(MediaInfoLibrary::defaultFileName()).has_value());
    }

    void completeStandInLoads()
    {
        // The stand-ins below differ from this one by a single entry point.
        QVERIFY(MediaInfoLibrary::load(u"" FAKE_MEDIAINFO_COMPLETE ""_s).has_value());
    }

    void loadFails_data()
    {
        // Two paths that cannot be loaded and three fake libraries that each lack one entry point;
        // load must return no value for every row.
        addUnusableLibraryRows();
    }

    void loadFails()
    {
        QFETCH(QString, library);
        QVERIFY(!MediaInfoLibrary::load(library).has_value());
    }

    void fillsFromRealFile_data()
    {
        addVideoFixtureRows();
    }

    void fillsFromRealFile()
    {
        QFETCH(VideoFixture, fixture);
        const MediaInfoLibrary library = loadOrFail(MediaInfoLibrary::defaultFileName());
        // Starting from typed values proves that each field is replaced, including by an empty
        // string such as videoOnly's audio codec.
        MemoryForm form = filledMovieForm();
        QVERIFY(fillVideoInfo(library, fixture.path, movieTargets(), form));
        COMPARE_VIDEO_FIELDS(movieFields(form), fixture);
        // A codec that is one of the list's items ("XviD") chooses it; any other
        // is written as it comes and the item the member chose stays chosen.
        for (const QString &list : {movieTargets().videoCodec, movieTargets().audioCodec}) {
            // indexOf gives -1 when the written text is no item, and then index 2 from
            // filledMovieForm must remain: for videoWithAudio, "XviD" gives 0, while "MPEG-2 Audio
            // layer 3" gives 2.
            const qsizetype item = form.items(list).indexOf(form.text(list));
            QCOMPARE(form.selectedIndex(list), item >= 0 ? int(item) : 2);
        }
        QCOMPARE(form.selectedIndex(movieTargets().videoCodec), fixture.videoCodec == u"XviD" ? 0 : 2);
    }

    void readsAFileWithAccentsInItsName()
    {
        QTemporaryDir dir;
        // The copy's name has non-ASCII letters, so reaching the file depends on how the path is
        // encoded.
        const QString path = dir.filePath(u"vídeo ação.avi"_s);
        QVERIFY(QFile::copy(videoWithAudio().path, path));
        // Under a non-UTF-8 locale (the test runs under C too) the name still arrives.
        const std::string localeBefore = std::setlocale(LC_CTYPE, nullptr);
        // uselocale with a null argument only queries the thread locale; both values are recorded
        // so the checks below prove that fillVideoInfo puts back any locale it changes.
        const locale_t threadLocaleBefore = uselocale(locale_t(nullptr));

        const MediaInfoLibrary library = loadOrFail(MediaInfoLibrary::defaultFileName());
        MemoryForm form = filledMovieForm();
        QVERIFY(fillVideoInfo(library, path, movieTargets(), form));
        COMPARE_VIDEO_FIELDS(movieFields(form), videoWithAudio());
        QCOMPARE(std::string(std::setlocale(LC_CTYPE, nullptr)), localeBefore);
        QCOMPARE(uselocale(locale_t(nullptr)), threadLocaleBefore);
    }

    void callsTheLibraryInOrder()
    {
        // With the fake library the path need not exist: it answers the fixed values of
        // fakeAnswers() and logs each call.
        const MediaInfoLibrary library = loadOrFail(u"" FAKE_MEDIAINFO_COMPLETE ""_s);
        clearFakeCalls();
        MemoryForm form = filledMovieForm();
        const QString path = u"/videos/vídeo ação.avi"_s;
        QVERIFY(fillVideoInfo(library, path, movieTargets(), form));
        // The non-ASCII path must reach Open unchanged in the log.
        QCOMPARE(fakeCalls(), fakeCallsFor(path));
        COMPARE_VIDEO_FIELDS(movieFields(form), fakeAnswers());
    }

    void fileTheLibraryCannotOpenChangesNothing()
    {
        const MediaInfoLibrary library = loadOrFail(u"" FAKE_MEDIAINFO_COMPLETE ""_s);
        clearFakeCalls();
        MemoryForm form = filledMovieForm();
        const VideoFixture before = movieFields(form);
        // This path makes the fake's Open fail: fillVideoInfo returns false and writes no field,
        // yet Close and Delete are still called.
        const QString path = u"/videos/fail-open.avi"_s;
        QVERIFY(!fillVideoInfo(library, path, movieTargets(), form));
        COMPARE_VIDEO_FIELDS(movieFields(form), before);
        // Index 2 is the one set by filledMovieForm, which shows the codec list was not touched.
        QCOMPARE(form.selectedIndex(movieTargets().videoCodec), 2);
        QCOMPARE(fakeCalls(), (QStringList{u"New"_s, u"Option Legacy 1"_s, u"Open "_s + path, u"Close"_s, u"Delete"_s}));
    }

    void missingAnswerStopsAndKeepsWhatWasWritten_data()
    {
        QTest::addColumn<QString>("parameter");
        QTest::addColumn<int>("fieldsWritten");
        QTest::addColumn<int>("callsMade"); // of fakeCallsFor(), before Close and Delete
        // Each row names the Get that goes unanswered; fieldsWritten counts the fields written
        // before the stop. For "height", size and both codecs are written, resolution is not, and
        // the log ends with the Height Get, its 8th call.
        QTest::newRow("file size") << u"FileSize/String4"_s << 0 << 4;
        QTest::newRow("video codec") << u"Codec/String"_s << 1 << 5;
        QTest::newRow("height") << u"Height"_s << 3 << 8;
        QTest::newRow("frame rate") << u"FrameRate"_s << 4 << 9;
    }

    void missingAnswerStopsAndKeepsWhatWasWritten()
    {
        QFETCH(QString, parameter);
        QFETCH(int, fieldsWritten);
        QFETCH(int, callsMade);
        const MediaInfoLibrary library = loadOrFail(u"" FAKE_MEDIAINFO_COMPLETE ""_s);
        clearFakeCalls();
        MemoryForm form = filledMovieForm();
        const VideoFixture before = movieFields(form);
        // The parameter is part of the path after "no-answer-", which tells the fake which Get to
        // leave unanswered.
        const QString path = u"/videos/no-answer-"_s + parameter;
        QVERIFY(!fillVideoInfo(library, path, movieTargets(), form));

        const VideoFixture after = movieFields(form);
        const VideoFixture fake = fakeAnswers();
        // Field i in order holds the fake's answer when fieldsWritten > i and the typed value
        // otherwise; frame rate always keeps its typed value because every row stops at or before
        // it.
        const QList<QPair<QString, QString>> fields = {
            {after.size, fieldsWritten > 0 ? fake.size : before.size},
            {after.videoCodec, fieldsWritten > 1 ? fake.videoCodec : before.videoCodec},
            {after.audioCodec, fieldsWritten > 2 ? fake.audioCodec : before.audioCodec},
            {after.resolution, fieldsWritten > 3 ? fake.resolution : before.resolution},
            {after.frameRate, before.frameRate},
        };
        for (const auto &[actual, expected] : fields)
            QCOMPARE(actual, expected);
        // Whatever prefix of the full sequence was logged, Close and Delete always follow it.
        const QStringList expectedCalls = fakeCallsFor(path).mid(0, callsMade) + QStringList{u"Close"_s, u"Delete"_s};
        QCOMPARE(fakeCalls(), expectedCalls);
    }
};

QTEST_GUILESS_MAIN(TestVideoInfo)
#include "test_video_info.moc"
