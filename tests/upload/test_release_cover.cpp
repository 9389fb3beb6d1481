// The cover an album's files hold, offered after "Ler arquivos..." fills the
// tab: accepted, it goes to the image hosts (played on 127.0.0.1) through the
// upload window and the checked address fills the poster field; the picture's
// temporary copy is gone afterwards. Refused, nothing is sent.
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/tpropertymap.h>

#include "app_fixture.h"
#include "drop_files.h"
#include "image_hosts_fixture.h"
#include "modal_closer.h"
#include "services/upload_window.h"

using namespace Qt::StringLiterals;
using Play = ImageHostsFixture::Play;

namespace {

// The cover embedded in the track; the test expects these bytes inside the body of the Catbox
// upload.
const QByteArray coverBytes = QByteArray("\x89PNG\r\n\x1a\n a capa do disco");

// Two seconds of silence as FLAC.
bool makeSilence(const QString &path)
{
    QProcess ffmpeg;
    ffmpeg.start(u"ffmpeg"_s, {u"-v"_s, u"error"_s, u"-f"_s, u"lavfi"_s, u"-i"_s, u"anullsrc=r=44100:cl=stereo"_s,
                              u"-t"_s, u"2"_s, u"-sample_fmt"_s, u"s16"_s, u"-y"_s, path});
    return ffmpeg.waitForFinished(30'000) && ffmpeg.exitCode() == 0;
}

// Tags the single track with an album and album artist, which is enough for the tab to fill, and
// adds a PNG front cover for the program to offer.
bool tagWithCover(const QString &path)
{
    TagLib::FLAC::File file(QFile::encodeName(path).constData());
    if (!file.isValid())
        return false;
    TagLib::PropertyMap properties;
    properties.insert("TITLE", TagLib::String("Panis et Circenses"));
    properties.insert("ALBUMARTIST", TagLib::String("Os Mutantes"));
    properties.insert("ALBUM", TagLib::String("Os Mutantes"));
    properties.insert("TRACKNUMBER", TagLib::String("1"));
    file.setProperties(properties);
    auto *picture = new TagLib::FLAC::Picture;
    picture->setType(TagLib::FLAC::Picture::FrontCover);
    picture->setMimeType("image/png");
    picture->setData(TagLib::ByteVector(coverBytes.constData(), uint(coverBytes.size())));
    file.addPicture(picture);
    return file.save();
}

} // namespace

class TestReleaseCover : public QObject
{
    Q_OBJECT

    testsupport::AppFixture m_app;
    // Rebuilt in each init after the app opens, and destroyed in cleanup before the app closes.
    std::unique_ptr<ImageHostsFixture> m_hosts;
    QString m_album;

    QString posterText() { return m_app.find<QLineEdit>(u"edt_postermusica"_s)->text(); }

    // The temporary copies of covers left in the test's temporary folder.
    QStringList coversLeft() const
    {
        // Because TMPDIR points at this folder, the program's temporary cover copies named
        // rozevuz-capa-* land here. Hidden is included so dot-files are also counted.
        return QDir(m_app.path(u"tmp"_s)).entryList({u"rozevuz-capa-*"_s}, QDir::AllEntries | QDir::Hidden);
    }

    // Drops the album on Músicas and fills what the choice dialog ticks.
    void dropAlbum()
    {
        // Any modal dialog with a btn_preencher button gets it clicked, which accepts the choice
        // dialog. The function then waits until the album field shows the album's name.
        QWidget *page = m_app.showTab(u"tbs_musicas"_s);
        testsupport::ModalCloser closer([](QWidget *modal) {
            if (auto *fill = modal->findChild<QPushButton *>(u"btn_preencher"_s))
                QTest::mouseClick(fill, Qt::LeftButton);
        });
        testsupport::dropPath(page, m_album);
        QTRY_COMPARE(m_app.windows->frm_principal->form().text(u"edt_albummusica"_s), u"Os Mutantes"_s);
    }

private slots:
    void initTestCase()
    {
        // On Unix, Qt's temporary path follows TMPDIR, so this must be set before anything creates
        // a temporary file.
        qputenv("TMPDIR", QFile::encodeName(m_app.path(u"tmp"_s)));
        QVERIFY(QDir().mkpath(m_app.path(u"tmp"_s)));
        m_album = m_app.path(u"Os Mutantes - Os Mutantes (1968) [FLAC]"_s);
        QVERIFY(QDir().mkpath(m_album));
        QVERIFY(makeSilence(m_album + u"/01.flac"_s));
        QVERIFY(tagWithCover(m_album + u"/01.flac"_s));
    }

    void init()
    {
        setModuleFileForTests(RunTimeModule::Tags, QStringLiteral(ROZEVUZ_TAGS_MODULE));
        QVERIFY(m_app.open());
        m_hosts = std::make_unique<ImageHostsFixture>();
        // Only Catbox has a play, and no key is given, so the cover can only reach Catbox.
        m_hosts->plays = {{ImageHostsFixture::catboxPath(), Play::GivesImage}};
    }

    void cleanup()
    {
        m_hosts.reset();
        m_app.close();
        resetModuleForTests(RunTimeModule::Tags);
        testsupport::useConfigIn(m_app.dir.path());
    }

    void cleanupTestCase() { qunsetenv("TMPDIR"); }

    void anAcceptedCoverFillsThePosterWithTheHostsAddress()
    {
        // The answers are used in order: yes to sending the cover, then no to the lookup question.
        m_app.messages.answers = {true, false}; // send the cover; no lookup
        dropAlbum();
        QTRY_VERIFY(m_app.windows->frm_principal->findChild<UploadWindow *>());
        auto *window = m_app.windows->frm_principal->findChild<UploadWindow *>();
        // Catbox's first upload in this test is number 1, so its address is the one built for n =
        // 1.
        QTRY_COMPARE(posterText(), m_hosts->addressFor(ImageHostsFixture::catboxPath(), 1, Play::GivesImage));
        QTRY_VERIFY(!window->isRunning());

        QVERIFY(m_app.messages.shown.first().text.contains(u"\u201cURL do Poster\u201d"_s));
        const QList<LinkTestServer::Request> uploads = m_hosts->uploadsTo(ImageHostsFixture::catboxPath());
        QCOMPARE(uploads.size(), 1);
        QVERIFY(uploads.first().body.contains(coverBytes));
        // The upload is named capa.png, not after the temporary copy.
        QVERIFY(uploads.first().body.contains("filename=\"capa.png\""));
        // The temporary copy is removed once the upload ends.
        QTRY_COMPARE(coversLeft(), QStringList());
        // The undo of the latest fill puts the poster back.
        m_app.find<QAction>(u"mnu_desfazerpreenchimento"_s)->trigger();
        QCOMPARE(posterText(), u"http://"_s);
    }

    void aRefusedCoverIsNotSent()
    {
        m_app.messages.answers = {false, false};
        dropAlbum();
        // Both questions are asked even though the first one was refused.
        QTRY_COMPARE(m_app.messages.shown.size(), 2); // the cover's question, then the lookup's
        QVERIFY(m_app.messages.shown.first().text.contains(u"capa"_s));
        QVERIFY(!m_app.windows->frm_principal->findChild<UploadWindow *>());
        QCOMPARE(posterText(), u"http://"_s);
        QVERIFY(m_hosts->uploadsTo(ImageHostsFixture::catboxPath()).isEmpty());
        QCOMPARE(coversLeft(), QStringList());
    }
};

// QTEST_MAIN creates a QApplication, which the widgets need.
QTEST_MAIN(TestReleaseCover)
#include "test_release_cover.moc"
