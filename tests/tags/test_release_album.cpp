// An album read through the tags module: FLAC files (sound from FFmpeg's
// command, tags written with TagLib) on two discs, with an embedded front
// cover and a MusicBrainz album id; a file that claims to be a FLAC and is
// not; the module missing.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/tpropertymap.h>

#include "core/modules/module_loader.h"
#include "core/release/album_reader.h"
#include "core/release/release_fields.h"
#include "core/tabs/tabs.h"
#include "release_fields_map.h"
#include "test_support.h"

using namespace Qt::StringLiterals;

namespace {

// The bytes embedded as the front cover; the test expects the reader to give back exactly these in
// facts.album.cover.
const QByteArray coverBytes = QByteArray("\xFF\xD8\xFF\xE0 a front cover", 17);
// Written into every track as MUSICBRAINZ_ALBUMID, then expected both in facts.ids.musicbrainz and
// in the tab's lookup query as "mbid:" followed by this id.
const QString albumId = u"b84ee12a-09ef-421b-82de-0441a926375b"_s;

// One file of the album: its path under the album folder, the disc and track number written into
// its tags, and its title.
struct Track {
    QString file;
    int disc;
    int number;
    QString title;
};

// Two seconds of silence as FLAC, 16 bits at 44.1 kHz.
bool makeSilence(const QString &path)
{
    // FFmpeg's lavfi input generates silence, and the output format follows the .flac extension;
    // -y lets an existing file be overwritten. The result is false if the process does not finish
    // within 30 seconds or exits with a non-zero status.
    QProcess ffmpeg;
    ffmpeg.start(u"ffmpeg"_s, {u"-v"_s, u"error"_s, u"-f"_s, u"lavfi"_s, u"-i"_s, u"anullsrc=r=44100:cl=stereo"_s,
                              u"-t"_s, u"2"_s, u"-sample_fmt"_s, u"s16"_s, u"-y"_s, path});
    return ffmpeg.waitForFinished(30'000) && ffmpeg.exitCode() == 0;
}

// Writes the tags into an existing FLAC file. ARTIST and ALBUMARTIST differ, so a field check can
// tell which of the two the reader used. A front cover is added only when `cover` is set.
bool tag(const QString &path, const Track &track, bool cover)
{
    // encodeName gives the path in the local file-system encoding, which matters because the album
    // folder names contain accented letters.
    TagLib::FLAC::File file(QFile::encodeName(path).constData());
    if (!file.isValid())
        return false;
    TagLib::PropertyMap properties;
    properties.insert("TITLE", TagLib::String(track.title.toStdString(), TagLib::String::UTF8));
    properties.insert("ARTIST", TagLib::String("Convidado da Faixa"));
    properties.insert("ALBUMARTIST", TagLib::String("Os Mutantes"));
    properties.insert("ALBUM", TagLib::String("A Divina Comédia", TagLib::String::UTF8));
    properties.insert("DATE", TagLib::String("1970"));
    properties.insert("GENRE", TagLib::String("Rock"));
    properties.insert("LABEL", TagLib::String("Polydor"));
    properties.insert("TRACKNUMBER", TagLib::String(std::to_string(track.number)));
    // The total after the slash says the album has two discs; for track 2 on disc 1 the tag reads
    // "1/2".
    properties.insert("DISCNUMBER", TagLib::String(std::to_string(track.disc) + "/2"));
    properties.insert("MUSICBRAINZ_ALBUMID", TagLib::String(albumId.toStdString()));
    file.setProperties(properties);
    if (cover) {
        // addPicture hands this object to the file, which owns and deletes it, so the test never
        // frees it.
        auto *picture = new TagLib::FLAC::Picture;
        picture->setType(TagLib::FLAC::Picture::FrontCover);
        picture->setMimeType("image/jpeg");
        picture->setData(TagLib::ByteVector(coverBytes.constData(), uint(coverBytes.size())));
        file.addPicture(picture);
    }
    return file.save();
}

// Reads the folder with the album reader as the only reader, so every fact comes from that reader.
release::ReleaseFacts readAlbum(const QString &path)
{
    AlbumReleaseReader reader;
    return release::readRelease(path, {&reader});
}


} // namespace

class TestReleaseAlbum : public QObject
{
    Q_OBJECT

private slots:
    // silence.flac is made only once; each test copies it, so every test starts from an untagged
    // file.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(makeSilence(m_dir.filePath(u"silence.flac"_s)));
    }
    // Each test gets the built tags module before it starts, and cleanup restores the default. A
    // test that marks the module missing therefore affects only itself.
    void init() { setModuleFileForTests(RunTimeModule::Tags, QStringLiteral(ROZEVUZ_TAGS_MODULE)); }
    void cleanup() { resetModuleForTests(RunTimeModule::Tags); }

    void twoDiscsInDiscAndTrackOrderWithTheirCoverAndId()
    {
        // The folder name holds artist, album, year and format, so the reader has a name to fall
        // back on.
        const QString folder = m_dir.filePath(u"Os Mutantes - A Divina Comédia (1970) [FLAC]"_s);
        // The tracks are listed out of order, with disc 2 first, so the order in the expected text
        // must come from the reader's sort and not from this list.
        const QList<Track> tracks = {
            {u"CD2/01.flac"_s, 2, 1, u"Ave, Lúcifer"_s},
            {u"CD1/02.flac"_s, 1, 2, u"Quem Tem Medo de Brincar de Amor"_s},
            {u"CD1/01.flac"_s, 1, 1, u"Ando Meio Desligado"_s},
        };
        for (const Track &track : tracks) {
            const QString path = folder + u'/' + track.file;
            QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
            QVERIFY(QFile::copy(m_dir.filePath(u"silence.flac"_s), path));
            // Only disc 1 track 1 carries the cover, so the album's cover has to be found in a
            // single file.
            QVERIFY(tag(path, track, track.number == 1 && track.disc == 1));
        }
        const release::ReleaseFacts facts = readAlbum(folder);
        QCOMPARE(facts.missingModules, QStringList());
        QCOMPARE(facts.notes, QStringList());
        // With two discs every number is written as disc-track, for example "1-01.". Each
        // two-second file is shown as "(0:02)".
        QCOMPARE(release::trackListText(facts.tracks, facts.album.discs),
                 u"1-01. Ando Meio Desligado (0:02)\n1-02. Quem Tem Medo de Brincar de Amor (0:02)\n"
                 "2-01. Ave, Lúcifer (0:02)"_s);
        QCOMPARE(facts.album.cover, coverBytes);
        QCOMPARE(facts.album.coverMime, u"image/jpeg"_s);
        QCOMPARE(facts.ids.musicbrainz, albumId);
        // When a MusicBrainz id is present, the Músicas tab's lookup query is "mbid:" plus that
        // id.
        QCOMPARE(release::lookupQueryOf(*findTab(u"tbs_musicas"_s), facts), u"mbid:"_s + albumId);

        const QMap<QString, QString> fields = testsupport::releaseFieldsOn(u"tbs_musicas"_s, facts);
        QCOMPARE(fields.value(u"edt_nomemusica"_s), u"Os Mutantes"_s); // the album artist, not the track's
        QCOMPARE(fields.value(u"edt_albummusica"_s), u"A Divina Comédia"_s);
        QCOMPARE(fields.value(u"edt_anomusica"_s), u"1970"_s);
        QCOMPARE(fields.value(u"edt_gravadoramusica"_s), u"Polydor"_s);
        QCOMPARE(fields.value(u"cbb_generomusica"_s), u"Rock"_s);
        QCOMPARE(fields.value(u"cbb_codecmusica"_s), u"Outro"_s);
        // Built from the 16-bit, 44100 Hz silence; the rate is written with a decimal comma, as
        // "44,1 kHz".
        QCOMPARE(fields.value(u"edt_bitratemusica"_s), u"FLAC 16 bits / 44,1 kHz"_s);
        // The two discs in the tags become "2 CD's".
        QCOMPARE(fields.value(u"cbb_midiasmusica"_s), u"2 CD's"_s);
        QVERIFY(fields.value(u"mem_musicasmusica"_s).startsWith(u"1-01. Ando Meio Desligado (0:02)"_s));
    }

    // 01.flac starts with the FLAC marker and has nothing after it. The reader must turn it into
    // exactly one note, prefixed with the file's name, and still read 02.flac.
    void aFileThatClaimsToBeAFlacIsNamedAndTheRestRead()
    {
        const QString folder = m_dir.filePath(u"misturado"_s);
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(testsupport::writeBytes(folder + u"/01.flac"_s, "fLaC but nothing after it"));
        QVERIFY(QFile::copy(m_dir.filePath(u"silence.flac"_s), folder + u"/02.flac"_s));
        QVERIFY(tag(folder + u"/02.flac"_s, {u"02.flac"_s, 1, 2, u"Segunda"_s}, false));
        const release::ReleaseFacts facts = readAlbum(folder);
        QCOMPARE(facts.notes.size(), 1);
        QVERIFY2(facts.notes.first().startsWith(u"01.flac: "_s), qPrintable(facts.notes.first()));
        QCOMPARE(facts.tracks.size(), 1);
        // With a single disc the number has no disc prefix: "02.".
        QCOMPARE(release::trackListText(facts.tracks, facts.album.discs), u"02. Segunda (0:02)"_s);
    }

    // With no tags, "03 - Três.flac" gives number 3 and title "Três". The expected text numbers
    // the file without digits as 02, so it comes before 03.
    void untaggedFilesTakeTheirNumberAndTitleFromTheirNames()
    {
        const QString folder = m_dir.filePath(u"sem-etiquetas"_s);
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(m_dir.filePath(u"silence.flac"_s), folder + u"/03 - Três.flac"_s));
        QVERIFY(QFile::copy(m_dir.filePath(u"silence.flac"_s), folder + u"/Sem Número.flac"_s));
        const release::ReleaseFacts facts = readAlbum(folder);
        QCOMPARE(release::trackListText(facts.tracks, facts.album.discs),
                 u"02. Sem Número (0:02)\n03. Três (0:02)"_s);
    }

    // This overrides the module file that init set, and cleanup restores it. The missing module is
    // reported by name, while the album still comes from the "Artist - Album (year)" folder name.
    void theModuleMissingIsSaidAndTheNameStillRead()
    {
        setModuleMissingForTests(RunTimeModule::Tags);
        const QString folder = m_dir.filePath(u"Chico Buarque - Construção (1971)"_s);
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(m_dir.filePath(u"silence.flac"_s), folder + u"/01.flac"_s));
        const release::ReleaseFacts facts = readAlbum(folder);
        QCOMPARE(facts.missingModules.size(), 1);
        QVERIFY(facts.missingModules.first().contains(u"rozevuz_tags"_s));
        QCOMPARE(testsupport::releaseFieldsOn(u"tbs_musicas"_s, facts).value(u"edt_albummusica"_s), u"Construção"_s);
    }

private:
    // Holds silence.flac and each test's album folder, and is removed together with them when the
    // test object is destroyed.
    QTemporaryDir m_dir;
};

// Runs with a QCoreApplication, so no widgets are created.
QTEST_GUILESS_MAIN(TestReleaseAlbum)
#include "test_release_album.moc"
