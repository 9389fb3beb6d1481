// The screenshots window driven offscreen on videos made by the test.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QSemaphore>
#include <QThread>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <set>

#include "captures/capturas.h"
#include "core/frames/frames_loader.h"
#include "core/modules/module_loader.h"
#include "recording_effects.h"
#include "test_support.h"
#include "video_clips.h"

using namespace Qt::StringLiterals;

// Each test makes its own window; the clips are built once in initTestCase, while the recording
// message boxes and URL opener are cleared and installed per test so each test sees only what it
// caused.
class TestCapturasWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void candidatesArriveAndTheFirstFourGoodAreTicked();
    void tickingStopsAtFour();
    void eightOthersAreNew();
    void eightOthersAreNewWhereKeyFramesAreSparse();
    void clipTooShortSaysSo();
    void saveWritesTheTickedFramesAsPng();
    void sendIsOnlyOfferedWithAReceiver();
    void cancelEndsTheRound();
    void moduleMissingSaysSoAndOpensNothing();
    void unreadableVideoSaysSo();
    void defaultFolderIsBesideTheVideoOrPictures();

private:
    // Starts the window on `video` and waits for its first round.
    void startAndWait(Tfrm_capturas &window, const QString &video);
    // Both helpers look children up by object name, so renaming a widget in the window breaks
    // these tests.
    QListWidget *list(Tfrm_capturas &window) { return window.findChild<QListWidget *>(u"lst_capturas"_s); }
    QPushButton *button(Tfrm_capturas &window, const QString &name)
    {
        return window.findChild<QPushButton *>(name);
    }

    // Holds the clips made at start and every folder the tests write into.
    QTemporaryDir m_dir;
    VideoClips m_clips;
    RecordingMessageBoxes m_boxes;
    RecordingUrlOpener m_urls;
};

void TestCapturasWindow::initTestCase()
{
    // The built frames module is chosen before the clips are made; cleanup chooses it again after
    // tests that mark the module missing.
    useBuiltFramesModule();
    QVERIFY(m_dir.isValid());
    QString error;
    QVERIFY2(m_clips.make(m_dir, &error), qPrintable(error));
}

void TestCapturasWindow::init()
{
    // Message boxes and opened URLs go to these recorders instead of the screen, so the tests can
    // count and read them.
    m_boxes.shown.clear();
    m_urls.opened.clear();
    effects::setMessageBoxes(&m_boxes);
    effects::setUrlOpener(&m_urls);
}

void TestCapturasWindow::cleanup()
{
    // Each recorder and override set for a test is removed here, so one test's setup does not
    // reach into the next.
    effects::setMessageBoxes(nullptr);
    effects::setUrlOpener(nullptr);
    useBuiltFramesModule();
    Tfrm_capturas::setPicturesFolderForTests(QString());
}

void TestCapturasWindow::startAndWait(Tfrm_capturas &window, const QString &video)
{
    QVERIFY(window.start(video));
    // start returns with the round still running, so the decoding goes on after the call; the wait
    // then allows up to 60 seconds.
    QVERIFY(window.roundRunning());
    QTRY_VERIFY_WITH_TIMEOUT(!window.roundRunning(), 60'000);
}

void TestCapturasWindow::candidatesArriveAndTheFirstFourGoodAreTicked()
{
    Tfrm_capturas window;
    window.show();
    QVERIFY(window.start(m_clips.blackStartAndFade));
    // The window's thread is free while the pictures are decoded: the
    // thumbnails come one by one.
    QTRY_VERIFY_WITH_TIMEOUT(list(window)->count() >= 1, 60'000);
    QTRY_VERIFY_WITH_TIMEOUT(!window.roundRunning(), 60'000);
    // A round yields eight candidates, and the first maxTicked of them arrive ticked.
    QCOMPARE(list(window)->count(), 8);
    for (int i = 0; i < 8; ++i) {
        const QListWidgetItem *item = list(window)->item(i);
        QVERIFY(!item->icon().isNull());
        QCOMPARE(item->checkState(), i < Tfrm_capturas::maxTicked ? Qt::Checked : Qt::Unchecked);
    }
    QCOMPARE(window.tickedTimes().size(), 4);
    // The clip starts black, so the earliest ticked time being at least 2000 shows the dark start
    // was passed over.
    QVERIFY(window.tickedTimes().first() >= 2000); // not from the black start
    QVERIFY(m_boxes.shown.isEmpty());
}

void TestCapturasWindow::tickingStopsAtFour()
{
    Tfrm_capturas window;
    window.show();
    startAndWait(window, m_clips.blackStartAndFade);
    // Index 5 lies past the four ticked items; the window undoes the extra tick, leaving the item
    // unchecked.
    QListWidgetItem *fifth = list(window)->item(5);
    fifth->setCheckState(Qt::Checked);
    QCOMPARE(fifth->checkState(), Qt::Unchecked);
    QCOMPARE(window.tickedTimes().size(), 4);
    // Untick one, and another can be ticked.
    list(window)->item(0)->setCheckState(Qt::Unchecked);
    // With item 0 unticked only three are ticked, so the same item now keeps its tick and the
    // count is four again.
    fifth->setCheckState(Qt::Checked);
    QCOMPARE(fifth->checkState(), Qt::Checked);
    QCOMPARE(window.tickedTimes().size(), 4);
}

void TestCapturasWindow::eightOthersAreNew()
{
    Tfrm_capturas window;
    window.show();
    startAndWait(window, m_clips.blackStartAndFade);
    const QList<qint64> ticked = window.tickedTimes();
    QVERIFY(button(window, u"btn_outras"_s)->isEnabled());
    // One click starts the next round at once.
    QTest::mouseClick(button(window, u"btn_outras"_s), Qt::LeftButton);
    QVERIFY(window.roundRunning());
    QTRY_VERIFY_WITH_TIMEOUT(!window.roundRunning(), 60'000);
    QCOMPARE(list(window)->count(), 16);
    std::set<qint64> times;
    for (int i = 0; i < list(window)->count(); ++i)
        times.insert(list(window)->item(i)->data(Qt::UserRole + 1).toLongLong());
    QCOMPARE(times.size(), size_t(16));
    // The new ones arrive unticked; the member's ticks stay.
    QCOMPARE(window.tickedTimes(), ticked);
}

// A minute with a key frame each ten seconds: eight distinct good pictures,
// and "Outras oito" brings eight more, none dark.
void TestCapturasWindow::eightOthersAreNewWhereKeyFramesAreSparse()
{
    Tfrm_capturas window;
    window.show();
    startAndWait(window, m_clips.sparseKeyFrames);
    QCOMPARE(list(window)->count(), 8);
    QTest::mouseClick(button(window, u"btn_outras"_s), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!window.roundRunning(), 60'000);
    QCOMPARE(list(window)->count(), 16);
    std::set<qint64> times;
    for (int i = 0; i < list(window)->count(); ++i) {
        const QListWidgetItem *item = list(window)->item(i);
        times.insert(item->data(Qt::UserRole + 1).toLongLong());
        // No item's text contains "escura", so none of the sixteen is marked as dark.
        QVERIFY2(!item->text().contains(u"escura"_s), qPrintable(item->text()));
    }
    QCOMPARE(times.size(), size_t(16));
    // The status line counts every item in the list.
    QCOMPARE(window.findChild<QLabel *>(u"lbl_situacao"_s)->text(), u"16 capturas; marque até quatro."_s);
}

// Three pictures cannot make eight: the window says so in words, short
// enough for the line of a small screen.
void TestCapturasWindow::clipTooShortSaysSo()
{
    Tfrm_capturas window;
    window.show();
    startAndWait(window, m_clips.tooShort);
    const int count = list(window)->count();
    // The short clip gives between one and three pictures, and the status text states that count.
    QVERIFY(count > 0 && count <= 3);
    QCOMPARE(window.findChild<QLabel *>(u"lbl_situacao"_s)->text(), u"Vídeo curto: só %1 imagens diferentes."_s.arg(count));
    QTest::mouseClick(button(window, u"btn_outras"_s), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!window.roundRunning(), 60'000);
    // Its pictures are all shown: "Outras oito" finds none.
    QCOMPARE(list(window)->count(), count);
    QCOMPARE(window.findChild<QLabel *>(u"lbl_situacao"_s)->text(), u"O vídeo não tem outras imagens."_s);
}

void TestCapturasWindow::saveWritesTheTickedFramesAsPng()
{
    Tfrm_capturas window;
    window.show();
    startAndWait(window, m_clips.accented);
    // The folder does not exist before saving; the save makes it and writes the four ticked frames
    // there.
    const QString folder = m_dir.filePath(u"salvas"_s);
    window.findChild<QLineEdit *>(u"edt_pasta"_s)->setText(folder);
    // Opening the folder is offered only after something was saved.
    QVERIFY(!button(window, u"btn_abrirpasta"_s)->isEnabled());
    QTest::mouseClick(button(window, u"btn_salvar"_s), Qt::LeftButton);
    const QStringList files = QDir(folder).entryList({u"*.png"_s}, QDir::Files, QDir::Name);
    QCOMPARE(files.size(), 4);
    for (const QString &file : files) {
        // Each name begins with the video's base name and a time, so the accents and the dash must
        // survive into the file names.
        QVERIFY2(file.startsWith(u"Ação – São João_00-00-"_s), qPrintable(file));
        QImage image;
        QVERIFY(image.load(QDir(folder).filePath(file)));
        // The saved PNGs keep the clip's 64 x 48 size.
        QCOMPARE(image.size(), QSize(64, 48));
    }
    QVERIFY(m_boxes.shown.isEmpty());
    QVERIFY(button(window, u"btn_abrirpasta"_s)->isEnabled());
    QTest::mouseClick(button(window, u"btn_abrirpasta"_s), Qt::LeftButton);
    // The open request reaches the recording opener as a local-file URL of the save folder.
    QCOMPARE(m_urls.opened, QList<QUrl>{QUrl::fromLocalFile(folder)});
}

void TestCapturasWindow::sendIsOnlyOfferedWithAReceiver()
{
    Tfrm_capturas window;
    window.show();
    startAndWait(window, m_clips.blackStartAndFade);
    window.findChild<QLineEdit *>(u"edt_pasta"_s)->setText(m_dir.filePath(u"enviar"_s));
    QPushButton *send = button(window, u"btn_enviar"_s);
    // With nothing connected to framesSaved the button stays disabled and carries this tooltip.
    QVERIFY(!send->isEnabled());
    QCOMPARE(send->toolTip(), u"Envio indisponível"_s);

    QList<QStringList> saved;
    const QMetaObject::Connection receiver =
        connect(&window, &Tfrm_capturas::framesSaved, this, [&saved](const QStringList &paths) { saved.append(paths); });
    // The window notices the new connection by itself, so the test polls for the button to come
    // on.
    QTRY_VERIFY(send->isEnabled());
    QTest::mouseClick(send, Qt::LeftButton);
    // One click emits framesSaved once with the four saved paths, and each path is an existing
    // file.
    QCOMPARE(saved.size(), 1);
    QCOMPARE(saved.first().size(), 4);
    for (const QString &path : saved.first())
        QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));

    // Once nothing listens any more, the button says so again.
    disconnect(receiver);
    QTRY_VERIFY(!send->isEnabled());
    QCOMPARE(send->toolTip(), u"Envio indisponível"_s);
}

void TestCapturasWindow::cancelEndsTheRound()
{
    Tfrm_capturas window;
    window.show();
    startAndWait(window, m_clips.blackStartAndFade);
    // Hold the decoding thread, so "Cancelar" surely comes before the round.
    auto *thread = window.findChild<QThread *>(u"capturas"_s);
    QVERIFY(thread);
    QSemaphore gate;
    // The blocker lives in that thread and its queued call waits on the semaphore, so the thread
    // is held until gate.release() and the new round cannot run before Cancel.
    auto *blocker = new QObject;
    blocker->moveToThread(thread);
    QMetaObject::invokeMethod(blocker, [&gate] { gate.acquire(); }, Qt::QueuedConnection);
    QTest::mouseClick(button(window, u"btn_outras"_s), Qt::LeftButton);
    QVERIFY(window.roundRunning());
    QVERIFY(button(window, u"btn_cancelar"_s)->isEnabled());
    QVERIFY(!button(window, u"btn_outras"_s)->isEnabled());
    // Cancel is clicked while the thread is held, then the thread is freed; deleteLater removes
    // the blocker on its own thread.
    QTest::mouseClick(button(window, u"btn_cancelar"_s), Qt::LeftButton);
    gate.release();
    blocker->deleteLater();
    QTRY_VERIFY_WITH_TIMEOUT(!window.roundRunning(), 60'000);
    QCOMPARE(list(window)->count(), 8); // nothing of the cancelled round
    // The status reads "Cancelado.", and the two buttons return to their idle states.
    QCOMPARE(window.findChild<QLabel *>(u"lbl_situacao"_s)->text(), u"Cancelado."_s);
    QVERIFY(!button(window, u"btn_cancelar"_s)->isEnabled());
    QVERIFY(button(window, u"btn_outras"_s)->isEnabled());
}

void TestCapturasWindow::moduleMissingSaysSoAndOpensNothing()
{
    // With the frames module marked missing, start refuses at once with one error box naming
    // FFmpeg, starts no round and fills nothing.
    setModuleMissingForTests(RunTimeModule::Frames);
    Tfrm_capturas window;
    QVERIFY(!window.start(m_clips.blackStartAndFade));
    QCOMPARE(m_boxes.shown.size(), 1);
    QCOMPARE(m_boxes.shown.first().icon, MessageIcon::Error);
    QVERIFY2(m_boxes.shown.first().text.contains(u"FFmpeg"_s), qPrintable(m_boxes.shown.first().text));
    QVERIFY(!window.roundRunning());
    QCOMPARE(list(window)->count(), 0);
}

void TestCapturasWindow::unreadableVideoSaysSo()
{
    Tfrm_capturas window;
    window.show();
    // An unreadable file is found out only during the round, so start succeeds and the error box
    // comes after.
    QVERIFY(window.start(m_clips.notAVideo));
    QTRY_VERIFY_WITH_TIMEOUT(!window.roundRunning(), 60'000);
    QCOMPARE(m_boxes.shown.size(), 1);
    // The message begins with the bad clip's file name.
    QVERIFY2(m_boxes.shown.first().text.startsWith(u"Não foi possível ler o vídeo notes.mkv: "_s),
             qPrintable(m_boxes.shown.first().text));
    QCOMPARE(list(window)->count(), 0);
    // With no pictures, saving and another round stay off.
    QVERIFY(!button(window, u"btn_salvar"_s)->isEnabled());
    QVERIFY(!button(window, u"btn_outras"_s)->isEnabled());
}

void TestCapturasWindow::defaultFolderIsBesideTheVideoOrPictures()
{
    // By default the folder is the one holding the video.
    QCOMPARE(Tfrm_capturas::defaultFolder(m_clips.blackStartAndFade), QFileInfo(m_dir.path()).absoluteFilePath());
    const QString locked = m_dir.filePath(u"trancada"_s);
    QVERIFY(QDir().mkpath(locked));
    // The folder and its file are made before it is locked, since nothing can be written there
    // afterwards.
    QVERIFY(testsupport::writeBytes(locked + u"/v.mkv"_s, "x"));
    const QString pictures = m_dir.filePath(u"imagens"_s);
    Tfrm_capturas::setPicturesFolderForTests(pictures);
    // UnwritableDirectory locks the folder for this test; where the file system does not allow
    // that, the test is skipped.
    const testsupport::UnwritableDirectory unwritable(locked);
    if (!unwritable.ok())
        QSKIP("this file system cannot be made unwritable");
    // An unwritable video folder makes the default the pictures folder set above.
    QCOMPARE(Tfrm_capturas::defaultFolder(locked + u"/v.mkv"_s), pictures);
}

QTEST_MAIN(TestCapturasWindow)
#include "test_capturas_window.moc"
