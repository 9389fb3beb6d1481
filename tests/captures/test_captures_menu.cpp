// "Capturas do vídeo..." in the main window: the video tabs' button, the form
// menu's item, which video it takes, and a missing module.
#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include "app_fixture.h"
#include "captures/capturas.h"
#include "image_hosts_fixture.h"
#include "services/upload_window.h"
#include "video_clips.h"

using namespace Qt::StringLiterals;

class TestCapturesMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void menuItemComesLast();
    void buttonOnEachVideoTabOverlapsNothing_data();
    void buttonOnEachVideoTabOverlapsNothing();
    void otherTabsHaveNoButton();
    void asksForAVideoWhenNoneIsChosen();
    void cancelledChoiceOpensNothing();
    void takesTheVideoOfTheFillIn();
    void menuOnATabWithoutVideoSaysWhichTabsHaveIt();
    void moduleMissingSaysSo();
    void sendAndFillUploadsIntoTheTabTheCapturesCameFrom();

private:
    // The captures window is looked up among the main window's children, so this is null until one
    // has been made.
    Tfrm_capturas *capturesWindow() const { return m_app.windows->frm_principal->findChild<Tfrm_capturas *>(); }

    testsupport::AppFixture m_app;
    QTemporaryDir m_dir;
    VideoClips m_clips;
};

void TestCapturesMenu::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QString error;
    QVERIFY2(m_clips.make(m_dir, &error), qPrintable(error));
}

void TestCapturesMenu::init()
{
    // Each test opens the app afresh with the built frames module, since some tests mark it
    // missing.
    useBuiltFramesModule();
    QVERIFY(m_app.open());
}

void TestCapturesMenu::cleanup()
{
    // A round still decoding is let finish before the app closes; m_app.windows is checked first
    // because open may have failed.
    if (Tfrm_capturas *window = m_app.windows ? capturesWindow() : nullptr)
        QTRY_VERIFY_WITH_TIMEOUT(!window->roundRunning(), 60'000);
    m_app.close();
    useBuiltFramesModule();
}

void TestCapturesMenu::menuItemComesLast()
{
    auto *menu = m_app.find<QMenu>(u"mnu_formulario"_s);
    QStringList names;
    for (QAction *action : menu->actions())
        names.append(action->isSeparator() ? u"-"_s : action->objectName());
    // After the others; the sharing item and the release items, added later, follow it.
    QCOMPARE(names.mid(names.indexOf(u"mnu_envioimagens"_s) + 1, 2), (QStringList{u"-"_s, u"mnu_capturas"_s}));
    QCOMPARE(m_app.find<QAction>(u"mnu_capturas"_s)->text(), u"Capturas do vídeo..."_s);
    // Everything the menu had before stays in its place.
    QCOMPARE(names.mid(0, 2), (QStringList{u"mnu_abrirform"_s, u"mnu_salvarform"_s}));
    // Indices 4 to 6 hold the lookup items; the two entries after the first two are left unchecked
    // here.
    QCOMPARE(names.mid(4, 3), (QStringList{u"mnu_buscardados"_s, u"mnu_desfazerpreenchimento"_s, u"mnu_chavetmdb"_s}));
}

void TestCapturesMenu::buttonOnEachVideoTabOverlapsNothing_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("button");
    QTest::newRow("movies") << u"tbs_filmes"_s << u"btn_capturasfilme"_s;
    QTest::newRow("series") << u"tbs_seriados"_s << u"btn_capturasseriado"_s;
    QTest::newRow("concerts") << u"tbs_shows"_s << u"btn_capturasshow"_s;
}

void TestCapturesMenu::buttonOnEachVideoTabOverlapsNothing()
{
    QFETCH(QString, sheet);
    QFETCH(QString, button);
    // showTab returns the page, in whose coordinates both the button and its siblings are placed.
    QWidget *page = m_app.showTab(sheet);
    auto *captures = page->findChild<QPushButton *>(button);
    QVERIFY(captures);
    QVERIFY(captures->isVisible());
    QCOMPARE(captures->text(), u"Capturas do vídeo..."_s);
    // The button must lie wholly inside its page.
    QVERIFY(page->rect().contains(captures->geometry()));
    // Nothing the page shows, and nothing it may show later (the sharing
    // section's memos, hidden at the start), stands under it.
    for (QWidget *other : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (other != captures)
            QVERIFY2(!other->geometry().intersects(captures->geometry()), qPrintable(other->objectName()));
    }
}

void TestCapturesMenu::otherTabsHaveNoButton()
{
    for (const TabDef *tab : contentTabs()) {
        QWidget *page = m_app.showTab(tab->sheetName);
        // Any button named from btn_capturas counts; a tab has one exactly when its definition has
        // a video suffix.
        const bool has = !page->findChildren<QPushButton *>(QRegularExpression(u"^btn_capturas"_s)).isEmpty();
        QCOMPARE(has, !tab->videoSuffix.isEmpty());
    }
}

void TestCapturesMenu::asksForAVideoWhenNoneIsChosen()
{
    QWidget *page = m_app.showTab(u"tbs_filmes"_s);
    // The file dialog fake answers with the clip, and the test expects it to be called exactly
    // once.
    m_app.files.answers = {m_clips.blackStartAndFade};
    QTest::mouseClick(page->findChild<QPushButton *>(u"btn_capturasfilme"_s), Qt::LeftButton);
    QCOMPARE(m_app.files.calls.size(), 1);
    Tfrm_capturas *window = capturesWindow();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->videoPath(), m_clips.blackStartAndFade);
    // The window fills its list in the background, so the test polls for the eight thumbnails.
    QTRY_COMPARE_WITH_TIMEOUT(window->findChild<QListWidget *>(u"lst_capturas"_s)->count(), 8, 60'000);
    QVERIFY(m_app.messages.shown.isEmpty());
}

void TestCapturesMenu::cancelledChoiceOpensNothing()
{
    m_app.showTab(u"tbs_shows"_s);
    // No answer is queued, which the test takes as a cancelled choice: one dialog call, no window
    // and no message.
    m_app.find<QAction>(u"mnu_capturas"_s)->trigger();
    QCOMPARE(m_app.files.calls.size(), 1);
    QVERIFY(!capturesWindow());
    QVERIFY(m_app.messages.shown.isEmpty());
}

void TestCapturesMenu::takesTheVideoOfTheFillIn()
{
    QWidget *page = m_app.showTab(u"tbs_seriados"_s);
    // The fill-in's own dialog picks the video; the library may or may not be here.
    m_app.files.answers = {m_clips.accented};
    // The media info button asks for the video once; the captures button then takes that same
    // path.
    QTest::mouseClick(page->findChild<QPushButton *>(u"btn_mediainfoseriado"_s), Qt::LeftButton);
    QCOMPARE(m_app.files.calls.size(), 1);
    QTest::mouseClick(page->findChild<QPushButton *>(u"btn_capturasseriado"_s), Qt::LeftButton);
    QCOMPARE(m_app.files.calls.size(), 1); // not asked again
    QVERIFY(capturesWindow());
    QCOMPARE(capturesWindow()->videoPath(), m_clips.accented);
}

void TestCapturesMenu::menuOnATabWithoutVideoSaysWhichTabsHaveIt()
{
    m_app.showTab(u"tbs_programas"_s);
    // On the programs tab the menu item only says which tabs it serves, and no dialog opens.
    m_app.find<QAction>(u"mnu_capturas"_s)->trigger();
    QCOMPARE(m_app.messages.shown.size(), 1);
    QCOMPARE(m_app.messages.shown.first().text, u"As capturas do vídeo servem às abas Filmes, Shows e Seriados."_s);
    QVERIFY(m_app.files.calls.isEmpty());
    QVERIFY(!capturesWindow());
}

void TestCapturesMenu::moduleMissingSaysSo()
{
    setModuleMissingForTests(RunTimeModule::Frames);
    QWidget *page = m_app.showTab(u"tbs_filmes"_s);
    m_app.files.answers = {m_clips.blackStartAndFade};
    QTest::mouseClick(page->findChild<QPushButton *>(u"btn_capturasfilme"_s), Qt::LeftButton);
    QCOMPARE(m_app.messages.shown.size(), 1);
    QCOMPARE(m_app.messages.shown.first().icon, MessageIcon::Error);
    QVERIFY(m_app.messages.shown.first().text.contains(u"FFmpeg"_s));
    // A captures window may have been made, but it must not be shown.
    QVERIFY(!capturesWindow() || !capturesWindow()->isVisible());
    // Once the module is back, the same button works: nothing was left broken.
    useBuiltFramesModule();
    m_app.files.answers = {m_clips.blackStartAndFade};
    QTest::mouseClick(page->findChild<QPushButton *>(u"btn_capturasfilme"_s), Qt::LeftButton);
    QVERIFY(capturesWindow() && capturesWindow()->isVisible());
    // The count stays at one: the working second click adds no message.
    QCOMPARE(m_app.messages.shown.size(), 1);
}

QTEST_MAIN(TestCapturesMenu)
// "Enviar e preencher": the four ticked frames are saved, uploaded to a host
// on 127.0.0.1 and, each checked as an image, fill the screenshot fields of
// the tab the captures were opened from, even after the member moved on.
void TestCapturesMenu::sendAndFillUploadsIntoTheTabTheCapturesCameFrom()
{
    // A local image host whose catbox path answers each upload with an image.
    ImageHostsFixture hosts;
    hosts.plays = {{ImageHostsFixture::catboxPath(), ImageHostsFixture::Play::GivesImage}};
    QWidget *page = m_app.showTab(u"tbs_filmes"_s);
    m_app.files.answers = {m_clips.blackStartAndFade};
    QTest::mouseClick(page->findChild<QPushButton *>(u"btn_capturasfilme"_s), Qt::LeftButton);
    Tfrm_capturas *window = capturesWindow();
    QVERIFY(window);
    QTRY_VERIFY_WITH_TIMEOUT(!window->roundRunning(), 60'000);
    auto *send = window->findChild<QPushButton *>(u"btn_enviar"_s);
    QVERIFY(send->isEnabled());

    // Moving to the programs tab before sending checks that the fill goes to the films tab the
    // captures came from.
    m_app.showTab(u"tbs_programas"_s);
    QTest::mouseClick(send, Qt::LeftButton);
    auto *upload = m_app.windows->frm_principal->findChild<UploadWindow *>();
    QVERIFY(upload);
    // The upload may be over by the time the click returns; only a running upload is waited on,
    // for up to 30 seconds.
    if (upload->isRunning()) {
        QSignalSpy idle(upload, &UploadWindow::idle);
        QVERIFY(idle.wait(30'000));
    }
    // Afterwards the main window shows the films tab again.
    QCOMPARE(m_app.windows->frm_principal->findChild<QTabWidget *>(u"pgc_principal"_s)->currentIndex(),
             findTab(u"tbs_filmes"_s)->index);
    QCOMPARE(hosts.uploadsTo(ImageHostsFixture::catboxPath()).size(), 4);
    // Fields edt_screen01filme to edt_screen04filme hold the four addresses the host gave, in
    // order.
    for (int n = 1; n <= 4; ++n) {
        QCOMPARE(m_app.find<QLineEdit>(u"edt_screen0%1filme"_s.arg(n))->text(),
                 hosts.addressFor(ImageHostsFixture::catboxPath(), n, ImageHostsFixture::Play::GivesImage));
    }
    // The programs tab's first screenshot field keeps its starting text.
    QCOMPARE(m_app.find<QLineEdit>(u"edt_screen01programa"_s)->text(), u"http://"_s);
    QVERIFY(m_app.messages.shown.isEmpty());
}

#include "test_captures_menu.moc"
