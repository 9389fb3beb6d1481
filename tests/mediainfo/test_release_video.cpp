// A release's videos read through the MediaInfo library: clips written with
// FFmpeg's libraries carry audio tracks tagged "por" and "eng", a subtitle
// track and a 4:3 or 16:9 display; what the movie tab takes from them.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "core/release/release_fields.h"
#include "core/tabs/tabs.h"
#include "mediainfo/media_info_library.h"
#include "mediainfo/release_video.h"
#include "release_fields_map.h"
#include "test_support.h"
#include "test_videos.h"

using namespace Qt::StringLiterals;

namespace {

// The parent folder is made first because make writes straight to the path; on failure the reason
// is printed and false is returned for QVERIFY.
bool makeClip(const QString &path, const testvideos::Clip &clip)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString error;
    const bool made = testvideos::make(path, clip, &error);
    if (!made)
        qWarning("%s", qPrintable(error));
    return made;
}

testvideos::Clip fourByThree(std::vector<const char *> languages, bool subtitles)
{
    testvideos::Clip clip;
    clip.frames = 10;
    // The languages vector is moved in rather than copied.
    clip.audioLanguages = std::move(languages);
    clip.subtitleTrack = subtitles;
    return clip;
}

// 64 × 48 pixels, each 4:3 wide: shown at 16:9.
testvideos::Clip sixteenByNine(std::vector<const char *> languages)
{
    testvideos::Clip clip = fourByThree(std::move(languages), false);
    // The pixels are stretched by 4/3: 64 × 4/3 ≈ 85.3, and 85.3 / 48 ≈ 1.78, the 16:9 ratio,
    // while a 1/1 clip stays at 64 / 48 = 4:3.
    clip.sampleAspectNum = 4;
    clip.sampleAspectDen = 3;
    return clip;
}

release::ReleaseFacts readWithMediaInfo(const QString &path)
{
    // The MediaInfo reader under its default library name is the only reader handed to
    // readRelease.
    MediaInfoReleaseReader reader(MediaInfoLibrary::defaultFileName());
    return release::readRelease(path, {&reader});
}


// The audio languages as the mediainfo program prints them.
QStringList mediainfoLanguages(const QString &path)
{
    // The mediainfo command-line program serves as a second reading and must be found on the path.
    QProcess mediainfo;
    // The Inform template prints each audio track's Language followed by a newline; the doubled
    // backslash passes a literal \n for mediainfo to read.
    mediainfo.start(u"mediainfo"_s, {u"--Inform=Audio;%Language%\\n"_s, path});
    // On timeout, the one-item list matches no real language list, so the comparison fails and
    // shows this text.
    if (!mediainfo.waitForFinished(30'000))
        return {u"(mediainfo did not finish)"_s};
    // SkipEmptyParts drops the empty part after the final newline.
    return QString::fromUtf8(mediainfo.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

class TestReleaseVideo : public QObject
{
    Q_OBJECT

private slots:
    void aMovieInTwoPartsWithTwoLanguagesAndSubtitles()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + u"/Filme.Exemplo.2010.DVDRip.XviD-GRP"_s;
        QVERIFY(makeClip(folder + u"/CD1/filme.cd1.mkv"_s, fourByThree({"por", "eng"}, true)));
        QVERIFY(makeClip(folder + u"/CD2/filme.cd2.mkv"_s, fourByThree({"por", "eng"}, true)));
        // A folder holding both parts is read in one call; stream file paths are relative to that
        // folder.
        const release::ReleaseFacts facts = readWithMediaInfo(folder);
        QVERIFY2(facts.missingModules.isEmpty(), qPrintable(facts.missingModules.join(u' ')));
        QCOMPARE(facts.notes, QStringList());

        QStringList languages;
        int subtitles = 0;
        for (const release::StreamFacts &stream : facts.streams) {
            // Only CD1's audio is collected so that it matches mediainfo's output for that one
            // file, not doubled by CD2.
            if (stream.kind == release::StreamFacts::Kind::Audio && stream.file == u"CD1/filme.cd1.mkv"_s)
                languages.append(stream.language);
            // The bool adds 0 or 1; there is one subtitle track per clip and two clips, so the
            // total is 2.
            subtitles += stream.kind == release::StreamFacts::Kind::Subtitle;
        }
        QCOMPARE(languages, mediainfoLanguages(folder + u"/CD1/filme.cd1.mkv"_s));
        QCOMPARE(subtitles, 2);

        const QMap<QString, QString> fields = testsupport::releaseFieldsOn(u"tbs_filmes"_s, facts);
        QCOMPARE(fields.value(u"cbb_idiomafilme"_s), u"Português / Inglês"_s);
        QCOMPARE(fields.value(u"cbb_legendafilme"_s), u"No Arquivo"_s);
        QCOMPARE(fields.value(u"cbb_formatofilme"_s), u"Tela Cheia (4x3)"_s);
        // Two files, each in its own CD1 or CD2 folder, give "2 CD's".
        QCOMPARE(fields.value(u"cbb_midiasfilme"_s), u"2 CD's"_s);
        QCOMPARE(fields.value(u"edt_resolucaofilme"_s), u"64 x 48"_s);
        QCOMPARE(fields.value(u"edt_framefilme"_s), u"10.000"_s);
        QCOMPARE(fields.value(u"cbb_qualidadefilme"_s), u"DVDRip"_s);
    }

    void aWideMovieInOneLanguageWithSubtitlesBeside()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + u"/Wide.Movie.2012.720p.BluRay.x264-GRP"_s;
        QVERIFY(makeClip(folder + u"/wide.mkv"_s, sixteenByNine({"eng"})));
        // The clip itself has no subtitle track; the .srt file beside it is what makes the
        // subtitles "No Arquivo".
        QVERIFY(testsupport::writeBytes(folder + u"/wide.srt"_s, "1\n00:00:01,000 --> 00:00:02,000\nOi\n"));
        const QMap<QString, QString> fields = testsupport::releaseFieldsOn(u"tbs_filmes"_s, readWithMediaInfo(folder));
        QCOMPARE(fields.value(u"cbb_idiomafilme"_s), u"Inglês"_s);
        QCOMPARE(fields.value(u"cbb_formatofilme"_s), u"WideScreen (16x9)"_s);
        QCOMPARE(fields.value(u"cbb_legendafilme"_s), u"No Arquivo"_s);
        QCOMPARE(fields.value(u"cbb_qualidadefilme"_s), u"Outro"_s);
        QCOMPARE(fields.value(u"cbb_midiasfilme"_s), u"1 CD"_s);
    }

    void languagesNoItemNamesAndNoSubtitles()
    {
        QTemporaryDir dir;
        // ger gives the Outro language, and with no subtitles the subtitle field is left out
        // entirely rather than set empty.
        QVERIFY(makeClip(dir.path() + u"/filme.mkv"_s, sixteenByNine({"ger"})));
        const QMap<QString, QString> fields = testsupport::releaseFieldsOn(u"tbs_filmes"_s, readWithMediaInfo(dir.path() + u"/filme.mkv"_s));
        QCOMPARE(fields.value(u"cbb_idiomafilme"_s), u"Outro"_s);
        QVERIFY(!fields.contains(u"cbb_legendafilme"_s));
    }

    void untaggedAudioLeavesTheLanguageAlone()
    {
        QTemporaryDir dir;
        // With one untagged audio track, the language field is left out, while the format field is
        // still filled.
        QVERIFY(makeClip(dir.path() + u"/filme.mkv"_s, fourByThree({""}, false)));
        const QMap<QString, QString> fields = testsupport::releaseFieldsOn(u"tbs_filmes"_s, readWithMediaInfo(dir.path() + u"/filme.mkv"_s));
        QVERIFY(!fields.contains(u"cbb_idiomafilme"_s));
        QCOMPARE(fields.value(u"cbb_formatofilme"_s), u"Tela Cheia (4x3)"_s);
    }

    void aFileThatIsNoVideoIsNamedAndTheRestRead()
    {
        QTemporaryDir dir;
        // 4096 bytes of 'x', named so that they sort before the real clip; reading goes on past
        // this file to b-bom.mkv.
        QVERIFY(testsupport::writeBytes(dir.path() + u"/a-falso.mkv"_s, QByteArray(4096, 'x')));
        QVERIFY(makeClip(dir.path() + u"/b-bom.mkv"_s, fourByThree({"por"}, false)));
        const release::ReleaseFacts facts = readWithMediaInfo(dir.path());
        QCOMPARE(testsupport::releaseFieldsOn(u"tbs_filmes"_s, facts).value(u"cbb_idiomafilme"_s), u"Português"_s);
        // Every stream read comes from the good file; the bad one contributes none.
        for (const release::StreamFacts &stream : facts.streams)
            QCOMPARE(stream.file, u"b-bom.mkv"_s);
    }

    // Only the headers are read: a clip followed by 2 GB of nothing (a file
    // made ahead of its content) gives what the clip alone gives, and what
    // the mediainfo program says of it.
    void aHugeFileGivesWhatItsHeadersSay()
    {
        QTemporaryDir dir;
        const QString clip = dir.path() + u"/clip/filme.mkv"_s;
        const QString huge = dir.path() + u"/grande/filme.mkv"_s;
        QVERIFY(makeClip(clip, fourByThree({"por", "eng"}, true)));
        QVERIFY(QDir().mkpath(dir.path() + u"/grande"_s));
        QVERIFY(QFile::copy(clip, huge));
        // qint64(2) << 30 is 2,147,483,648 bytes; resize pads the copy with zero bytes up to that
        // size.
        QVERIFY(QFile(huge).resize(qint64(2) << 30));
        const QMap<QString, QString> alone = testsupport::releaseFieldsOn(u"tbs_filmes"_s, readWithMediaInfo(clip));
        const release::ReleaseFacts facts = readWithMediaInfo(huge);
        // The padding after the clip yields no notes.
        QCOMPARE(facts.notes, QStringList());
        QMap<QString, QString> fields = testsupport::releaseFieldsOn(u"tbs_filmes"_s, facts);
        QVERIFY(fields.contains(u"cbb_idiomafilme"_s));
        // The size, and the media it takes, are the file's own.
        QCOMPARE(fields.take(u"edt_tamanhofilme"_s), u"2 GB"_s);
        QCOMPARE(fields.take(u"cbb_midiasfilme"_s), u"1 DVD"_s);
        QMap<QString, QString> aloneWithoutSize = alone;
        aloneWithoutSize.remove(u"edt_tamanhofilme"_s);
        aloneWithoutSize.remove(u"cbb_midiasfilme"_s);
        // Once size and media are removed from both, every other field must match the clip read
        // alone.
        QCOMPARE(fields, aloneWithoutSize);
        QStringList languages;
        for (const release::StreamFacts &stream : facts.streams) {
            if (stream.kind == release::StreamFacts::Kind::Audio)
                languages.append(stream.language);
        }
        QCOMPARE(languages, mediainfoLanguages(huge));
    }

    void aMissingLibraryIsSaid()
    {
        QTemporaryDir dir;
        QVERIFY(makeClip(dir.path() + u"/filme.mkv"_s, fourByThree({"por"}, false)));
        // A library path that does not exist in the temporary folder.
        MediaInfoReleaseReader reader(dir.path() + u"/nenhuma.so"_s);
        const release::ReleaseFacts facts = release::readRelease(dir.path(), {&reader});
        QCOMPARE(facts.missingModules.size(), 1);
        // The single missing module must name the library file that could not be loaded.
        QVERIFY(facts.missingModules.first().contains(u"nenhuma.so"_s));
    }
};

QTEST_GUILESS_MAIN(TestReleaseVideo)
#include "test_release_video.moc"
