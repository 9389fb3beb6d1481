// The browser window on the real browser module, against a web server of the
// test's own on 127.0.0.1: every address of the browser points there.
#include <QApplication>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include "core/modules/module_loader.h"
#include "ui/colors.h"
#include "link_test_server.h"
#include "recording_effects.h"
#include "web/navegador.h"
#include "web/web_addresses.h"
#include "web/web_view_loader.h"

using namespace Qt::StringLiterals;

namespace {

// Start page the browser opens; initTestCase serves it, so each test's first finished load is this
// page.
const QString startPath = u"/www.kalvora.com.br/forum/gerador/navegador.htm"_s;

// Counts how often the loading area appears and goes: one page load each.
class LoadingWatcher : public QObject
{
public:
    // The watcher filters the progress bar's own events, so cleanup must destroy it before the
    // window that owns the bar.
    explicit LoadingWatcher(QWidget *loading) { loading->installEventFilter(this); }
    int shown = 0;
    int hidden = 0;

protected:
    // Only counts show and hide events and returns false, so the bar still handles every event;
    // shown equal to hidden means no load is running.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            ++shown;
        else if (event->type() == QEvent::Hide)
            ++hidden;
        return false;
    }
};

} // namespace

// One server serves the whole run, while each test function gets a new window and new recorders
// from init and cleanup.
class TestNavegador : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Set before any window exists, so the browser module is loaded from the path the build
        // passes in.
        setModuleFileForTests(RunTimeModule::WebView, QStringLiteral(ROZEVUZ_WEBVIEW_MODULE));
        // The server listens first because root, used for the redirect below, needs its port.
        QVERIFY(m_server.listen());
        // Any path without its own page gets this one, so favourites and typed addresses still
        // load.
        m_server.setFallback({.contentType = "text/html; charset=utf-8",
                              .body = "<html><body><p>Página de teste</p></body></html>"});
        m_server.addPage(startPath, "<html><head><title>Navegador</title></head><body>"
                                    "<h1>Gerador Kalvora</h1><p>Bem vindo!</p></body></html>");
        // The download tests compare saved files byte for byte against this content.
        m_server.addAttachment(u"/arquivos/legenda.srt"_s, "legenda.srt", "1\r\n00:00:01,000 --> 00:00:02,000\r\nOi\r\n");
        // Points every browser address at the server; cleanupTestCase undoes it with an empty URL.
        web::redirectAddressesForTests(m_server.root());
    }

    void cleanupTestCase() { web::redirectAddressesForTests(QUrl()); }

    void init()
    {
        // Requests from an earlier test are dropped, so path checks such as count(startPath) see
        // only this test's.
        m_server.requests.clear();
        m_window = new Tfrm_navegador;
        // Created before showBrowser, so the first load's show event is counted.
        m_loading.reset(new LoadingWatcher(m_window->findChild<QProgressBar *>(u"pgb_carregando"_s)));
        // Fresh recorders drop answers and calls left by the previous test or data row.
        m_messages = RecordingMessageBoxes();
        m_files = RecordingFileDialogs();
        effects::setMessageBoxes(&m_messages);
        effects::setFileDialogs(&m_files);
    }

    void cleanup()
    {
        effects::setMessageBoxes(nullptr);
        effects::setFileDialogs(nullptr);
        // The watcher goes before the window, because deleting the window deletes the progress bar
        // it watches.
        m_loading.reset();
        delete m_window;
    }

    void showingLoadsTheStartPageAndWelcomes()
    {
        // Text put in before showBrowser is kept: the checks below expect it unchanged after the
        // start page opens.
        address()->setText(u"http://meu.endereco/"_s);
        m_window->showBrowser();

        QVERIFY(m_window->webView());
        QCOMPARE(m_window->statusPanelText(), u"Bem vindo ao Navegador!"_s);
        QCOMPARE(address()->text(), u"http://meu.endereco/"_s);
        // Compared before waitForLoads, so the URL is already set when showBrowser returns.
        QCOMPARE(m_window->webView()->url(), local(startPath));
        waitForLoads(1);
        QVERIFY(m_server.requestedPaths().contains(startPath));
        // The start page's own load leaves the welcome in place.
        QCOMPARE(m_window->statusPanelText(), u"Bem vindo ao Navegador!"_s);
    }

    void irRefusesSevenCharacters_data()
    {
        // Both rows leave exactly seven characters in the box; the untouched default is seven
        // long, which the size check below confirms.
        QTest::addColumn<QString>("typed");
        QTest::newRow("untouched default") << QString();
        QTest::newRow("seven typed") << u"abc.com"_s;
    }

    void irRefusesSevenCharacters()
    {
        QFETCH(QString, typed);
        showAndWaitForStartPage();
        if (!typed.isEmpty())
            address()->setText(typed);
        QCOMPARE(address()->text().size(), 7);

        QTest::mouseClick(button(u"btn_ir"_s), Qt::LeftButton);

        // Ir answers a seven-character address with one warning box, a highlighted box and focus
        // on it, and no navigation.
        QCOMPARE(m_messages.shown.size(), 1);
        QCOMPARE(m_messages.shown.first().icon, MessageIcon::Warning);
        QCOMPARE(m_messages.shown.first().caption, u"Aviso"_s);
        QCOMPARE(m_messages.shown.first().text, u"Digite um endereço válido!"_s);
        QVERIFY(isHighlighted(address()));
        // Polled because the focus change may land after the click returns.
        QTRY_COMPARE(QApplication::focusWidget(), address());
        QCOMPARE(m_window->webView()->url(), local(startPath));

        // Moving focus off the box removes its highlight.
        button(u"btn_ir"_s)->setFocus();
        QVERIFY(!isHighlighted(address()));
    }

    void irTakesEightCharacters()
    {
        showAndWaitForStartPage();
        // Eight characters, one more than the refused length; a data URL loads without the server.
        address()->setText(u"data:,ok"_s);
        QTest::mouseClick(button(u"btn_ir"_s), Qt::LeftButton);
        QVERIFY(m_messages.shown.isEmpty());
        QCOMPARE(m_window->webView()->url(), QUrl(u"data:,ok"_s));
        QVERIFY(!isHighlighted(address()));
        // The status panel follows the load, so it is polled.
        QTRY_COMPARE(m_window->statusPanelText(), u"data:,ok"_s);
    }

    void irFixesUpAnAddressTypedWithoutScheme()
    {
        showAndWaitForStartPage();
        // No scheme: the view gets an http URL on the server, while the box keeps the typed text.
        const QString typed = u"127.0.0.1:%1/digitado"_s.arg(m_server.root().port());
        address()->setText(typed);
        QTest::mouseClick(button(u"btn_ir"_s), Qt::LeftButton);
        QCOMPARE(m_window->webView()->url(), local(u"/digitado"_s));
        QTRY_VERIFY(m_server.requestedPaths().contains(u"/digitado"_s));
        QCOMPARE(address()->text(), typed);
    }

    void enterNavigatesWithoutTheCheck()
    {
        showAndWaitForStartPage();
        const QString typed = u"127.0.0.1:%1/curto"_s.arg(m_server.root().port());
        address()->setText(typed);
        // Return in the box navigates with no warning box and no highlight.
        QTest::keyClick(address(), Qt::Key_Return);
        QVERIFY(m_messages.shown.isEmpty());
        QVERIFY(!isHighlighted(address()));
        QCOMPARE(m_window->webView()->url(), local(u"/curto"_s));
        QTRY_VERIFY(m_server.requestedPaths().contains(u"/curto"_s));
    }

    // The default text leads nowhere the engine can go: Enter says so in the
    // status panel instead of being lost, still without a message box.
    void enterOnTheDefaultTextSaysTheAddressIsNotValid_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("press");
        QTest::newRow("Enter, untouched default") << QString() << u"enter"_s;
        QTest::newRow("Enter, scheme alone") << u"http://"_s << u"enter"_s;
        QTest::newRow("Ir, backslashes and a name") << u"http:\\\\kalvora"_s << u"ir"_s;
    }

    void enterOnTheDefaultTextSaysTheAddressIsNotValid()
    {
        QFETCH(QString, typed);
        QFETCH(QString, press);
        showAndWaitForStartPage();
        if (!typed.isEmpty())
            address()->setText(typed);
        // Captured after any typing, since the status text must repeat the box as shown.
        const QString shownText = address()->text();

        if (press == u"enter")
            QTest::keyClick(address(), Qt::Key_Return);
        else
            QTest::mouseClick(button(u"btn_ir"_s), Qt::LeftButton);

        QCOMPARE(m_window->statusPanelText(), u"Endereço inválido: "_s + shownText);
        QVERIFY(m_messages.shown.isEmpty());
        // The view stays on the start page and the box keeps its text.
        QCOMPARE(m_window->webView()->url(), local(startPath));
        QCOMPARE(address()->text(), shownText);
    }

    void uploadOnHiddenWindowEndsOnTheImageHost()
    {
        // Called on a window never shown: the window becomes visible and goes straight to the
        // image host's path.
        m_window->uploadImages();

        QVERIFY(m_window->isVisible());
        QVERIFY(m_window->webView());
        const QString host = local(u"/tinypic.com/"_s).toString();
        QCOMPARE(address()->text(), host);
        QCOMPARE(m_window->statusPanelText(), host);
        QCOMPARE(m_window->webView()->url(), QUrl(host));
        QTRY_VERIFY(m_server.requestedPaths().contains(u"/tinypic.com/"_s));
        // After that one load, the status still shows the host address.
        waitForLoads(1);
        QCOMPARE(m_window->statusPanelText(), host);
    }

    void uploadOnVisibleWindowOnlyNavigates()
    {
        showAndWaitForStartPage();
        m_window->uploadImages();

        const QString host = local(u"/tinypic.com/"_s).toString();
        QCOMPARE(address()->text(), host);
        QCOMPARE(m_window->statusPanelText(), host);
        QTRY_VERIFY(m_server.requestedPaths().contains(u"/tinypic.com/"_s));
        // Already visible, the window only navigates: the start page was requested once, not
        // loaded again.
        QCOMPARE(m_server.requestedPaths().count(startPath), 1);
    }

    void favouritesNavigateAndFillTheAddressBox_data()
    {
        // Columns: the action's object name, its caption, the owning menu's object name, that
        // menu's title, the server path, and whether the status panel shows the address.
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("menuCaption");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("showsInStatus");
        // Each row is named after the action's caption.
        const auto row = [](const QString &item, const QString &caption, const QString &menu,
                            const QString &menuCaption, const QString &path, bool status) {
            QTest::newRow(qPrintable(caption)) << item << caption << menu << menuCaption << path << status;
        };
        row(u"mnu_kalvora"_s, u"Kalvora"_s, u"Favoritos1"_s, u"Favoritos"_s, u"/www.kalvora.com.br/forum"_s, true);
        row(u"mnu_tinypic"_s, u"TinyPic"_s, u"Imagens1"_s, u"Imagens"_s, u"/tinypic.com/"_s, true);
        row(u"PhotoBucket1"_s, u"PhotoBucket"_s, u"Imagens1"_s, u"Imagens"_s, u"/photobucket.com/"_s, false);
        row(u"ImageShack"_s, u"ImageShack"_s, u"Imagens1"_s, u"Imagens"_s, u"/imageshack.com/"_s, false);
        row(u"mnu_rapidshare"_s, u"RapidShare"_s, u"Arquivos1"_s, u"Arquivos"_s, u"/www.rapidshare.com/"_s, true);
        row(u"MediaFire1"_s, u"MediaFire"_s, u"Arquivos1"_s, u"Arquivos"_s, u"/www.mediafire.com/"_s, false);
        row(u"MegaUpload1"_s, u"MegaUpload"_s, u"Arquivos1"_s, u"Arquivos"_s, u"/www.megaupload.com/"_s, false);
        row(u"LegendasTV1"_s, u"Legendas.TV"_s, u"Legendas1"_s, u"Legendas"_s, u"/legendas.tv/"_s, false);
        row(u"Mininova1"_s, u"Mininova"_s, u"orrent1"_s, u"Torrent"_s, u"/www.mininova.org/"_s, false);
        row(u"ThePirateBay1"_s, u"The Pirate Bay"_s, u"orrent1"_s, u"Torrent"_s, u"/thepiratebay.org/"_s, false);
        row(u"Google1"_s, u"Google"_s, u"Pesquisa1"_s, u"Pesquisa"_s, u"/www.google.com.br/"_s, false);
        row(u"Yahoo1"_s, u"Yahoo"_s, u"Pesquisa1"_s, u"Pesquisa"_s, u"/br.yahoo.com/"_s, false);
    }

    void favouritesNavigateAndFillTheAddressBox()
    {
        QFETCH(QString, item);
        QFETCH(QString, caption);
        QFETCH(QString, menu);
        QFETCH(QString, menuCaption);
        QFETCH(QString, path);
        QFETCH(bool, showsInStatus);
        // The action and its menu are checked before the window is shown.
        QAction *action = m_window->findChild<QAction *>(item);
        QVERIFY(action);
        QCOMPARE(action->text(), caption);
        const QMenu *owner = m_window->findChild<QMenu *>(menu);
        QVERIFY(owner && owner->actions().contains(action));
        QCOMPARE(owner->title(), menuCaption);
        showAndWaitForStartPage();
        const QString before = m_window->statusPanelText();

        m_window->findChild<QAction *>(item)->trigger();

        const QString expected = local(path).toString();
        QCOMPARE(address()->text(), expected);
        QCOMPARE(m_window->webView()->url(), QUrl(expected));
        // Rows with showsInStatus false leave the status panel as it was before the trigger.
        QCOMPARE(m_window->statusPanelText(), showsInStatus ? expected : before);
        QTRY_VERIFY(m_server.requestedPaths().contains(path));
        // Two loads in all: the start page, then the favourite.
        waitForLoads(2);
        QCOMPARE(m_window->statusPanelText(), showsInStatus ? expected : before);
    }

    // The history holds two entries, the start page and then Google; back returns to the first,
    // forward to the second.
    void backAndForwardWalkTheHistory()
    {
        showAndWaitForStartPage();
        m_window->findChild<QAction *>(u"Google1"_s)->trigger();
        waitForLoads(2);

        QTest::mouseClick(button(u"btn_anterior"_s), Qt::LeftButton);
        QTRY_COMPARE(m_window->webView()->url(), local(startPath));
        // Going back makes a third finished load, after the start page and Google.
        waitForLoads(3);
        QTest::mouseClick(button(u"btn_proximo"_s), Qt::LeftButton);
        QTRY_COMPARE(m_window->webView()->url(), local(u"/www.google.com.br/"_s));
        // The address box shows what the member last chose, not where the history went.
        QCOMPARE(address()->text(), local(u"/www.google.com.br/"_s).toString());
    }

    void downloadBeginWritesTheAddressBoxIntoTheStatus_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("a link in the page") << u"link"_s;
        QTest::newRow("Atualizar") << u"btn_atualizar"_s;
    }

    void downloadBeginWritesTheAddressBoxIntoTheStatus()
    {
        QFETCH(QString, how);
        showAndWaitForStartPage();
        address()->setText(u"caixa de endereço"_s);
        // Loads are counted from here, so exactly one more must start and finish.
        const int loadsBefore = m_loading->shown;

        if (how == u"link")
            m_window->webView()->navigate(local(u"/outra.htm"_s)); // as the page itself does
        else
            QTest::mouseClick(button(how), Qt::LeftButton);

        // Either way, the status panel takes the address box's text, not the page address.
        QTRY_COMPARE(m_window->statusPanelText(), u"caixa de endereço"_s);
        QTRY_COMPARE(m_loading->shown, loadsBefore + 1);
        // Polled until the load that started has also ended.
        QTRY_COMPARE(m_loading->hidden, m_loading->shown);
    }

    void offeredFileIsSavedWhereTheMemberChooses_data()
    {
        QTest::addColumn<bool>("alreadyThere");
        QTest::newRow("new file") << false;
        QTest::newRow("over an old file, replace: Yes") << true;
    }

    // Covers a new file and one replacing an old file; the save dialog answers target and, in the
    // second row, the replace prompt answers Yes.
    void offeredFileIsSavedWhereTheMemberChooses()
    {
        QFETCH(bool, alreadyThere);
        QTemporaryDir folder;
        const QString target = folder.filePath(u"minha legenda.srt"_s);
        if (alreadyThere) {
            QFile old(target);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("velho");
            m_messages.answers = {true};
        }
        m_files.answers = {target};
        showAndWaitForStartPage();

        m_window->webView()->navigate(local(u"/arquivos/legenda.srt"_s));

        QTRY_COMPARE(m_files.calls.size(), 1);
        QVERIFY(m_files.calls.first().startPath.endsWith(u"/legenda.srt"_s));
        QCOMPARE(m_files.calls.first().defaultSuffix, u"srt"_s);
        QTRY_COMPARE(m_window->findChild<QLabel *>(u"lbl_situacao"_s)->text(), u"Arquivo salvo: "_s + target);
        QFile saved(target);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray("1\r\n00:00:01,000 --> 00:00:02,000\r\nOi\r\n"));
        // Only the chosen file is left in the folder, with no other file beside it.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{u"minha legenda.srt"_s});
        // Only an existing file brings a prompt.
        QCOMPARE(m_messages.shown.size(), alreadyThere ? 1 : 0);

        // The next download's dialog starts in the folder last used.
        m_window->webView()->navigate(local(u"/arquivos/legenda.srt"_s));
        QTRY_COMPARE(m_files.calls.size(), 2);
        // startPath joins the folder of the last save with the offered name legenda.srt, not the
        // name chosen then.
        QCOMPARE(m_files.calls.at(1).startPath, QDir(folder.path()).filePath(u"legenda.srt"_s));
    }

    // The save dialog picks an existing file and the replace prompt answers No, so the file must
    // keep its old content.
    void oldFileIsKeptWhenTheMemberSaysNo()
    {
        QTemporaryDir folder;
        const QString target = folder.filePath(u"legenda.srt"_s);
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("velho");
        // Closed so the same QFile can be reopened for reading below.
        old.close();
        m_files.answers = {target};
        m_messages.answers = {false};
        showAndWaitForStartPage();

        m_window->webView()->navigate(local(u"/arquivos/legenda.srt"_s));

        QTRY_COMPARE(m_messages.shown.size(), 1);
        QCOMPARE(m_messages.shown.first().text, u"Deseja Substituir o arquivo?"_s);
        QTest::qWait(500); // a download the engine went on with would finish by now
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("velho"));
        // Nothing else was written beside the old file.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{u"legenda.srt"_s});
        // Declined or not, the next download's dialog starts in that folder.
        m_window->webView()->navigate(local(u"/arquivos/legenda.srt"_s));
        QTRY_COMPARE(m_files.calls.size(), 2);
        QCOMPARE(m_files.calls.at(1).startPath, QDir(folder.path()).filePath(u"legenda.srt"_s));
    }

    // A link at the chosen name: the member's own is followed (the file it
    // points at gets the download, the link stays), another user's refused.
    void downloadOntoALink_data()
    {
        QTest::addColumn<bool>("ownedByAnotherUser");
        QTest::newRow("the member's own link") << false;
        QTest::newRow("another user's link") << true;
    }

    void downloadOntoALink()
    {
        QFETCH(bool, ownedByAnotherUser);
        // Handing the link to another owner takes root, so that row is skipped for other users.
        if (ownedByAnotherUser && ::geteuid() != 0)
            QSKIP("a link of another owner can only be made as root");
        QTemporaryDir folder;
        const QString linked = folder.filePath(u"guardada.srt"_s);
        QFile old(linked);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("velho");
        old.close();
        const QString chosen = folder.filePath(u"legenda.srt"_s);
        QVERIFY(QFile::link(linked, chosen));
        // The owner and group given to the link in the second row.
        constexpr uid_t nobody = 65534;
        if (ownedByAnotherUser)
            QCOMPARE(::lchown(QFile::encodeName(chosen).constData(), nobody, nobody), 0);
        m_files.answers = {chosen};
        if (!ownedByAnotherUser)
            m_messages.answers = {true}; // replace the file the link points at: Yes
        showAndWaitForStartPage();

        m_window->webView()->navigate(local(u"/arquivos/legenda.srt"_s));

        if (ownedByAnotherUser) {
            QTRY_COMPARE(m_messages.shown.size(), 1);
            QCOMPARE(m_messages.shown.first().icon, MessageIcon::Error);
            // The error names the chosen path, and its text is printed if the check fails.
            QVERIFY2(m_messages.shown.first().text.contains(chosen), qPrintable(m_messages.shown.first().text));
            QVERIFY(m_messages.shown.first().text.contains(u"link simbólico de outro usuário"_s));
            QTest::qWait(500); // a download the engine went on with would finish by now
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(old.readAll(), QByteArray("velho"));
        } else {
            // The status reports the link's target, where the content was written.
            QTRY_COMPARE(m_window->findChild<QLabel *>(u"lbl_situacao"_s)->text(), u"Arquivo salvo: "_s + linked);
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(old.readAll(), QByteArray("1\r\n00:00:01,000 --> 00:00:02,000\r\nOi\r\n"));
        }
        // In both rows the chosen name is still a symbolic link afterwards.
        QVERIFY(QFileInfo(chosen).isSymLink());
    }

    // No answer is set in m_files for this test, and the check is that nothing lands in the home
    // folder.
    void offeredFileIsNotSavedWhenTheMemberCancels()
    {
        showAndWaitForStartPage();
        m_window->webView()->navigate(local(u"/arquivos/legenda.srt"_s));

        QTRY_COMPARE(m_files.calls.size(), 1);
        // A download the engine went on with would land in the home folder.
        QTest::qWait(500);
        // HOME points to main's temporary folder, so the search covers only this run's files.
        QDirIterator files(QDir::homePath(), {u"legenda*"_s}, QDir::Files, QDirIterator::Subdirectories);
        QVERIFY2(!files.hasNext(), qPrintable(files.hasNext() ? files.next() : QString()));
    }

private:
    QUrl local(const QString &path) const
    {
        QUrl url = m_server.root();
        url.setPath(path);
        return url;
    }

    void showAndWaitForStartPage()
    {
        m_window->showBrowser();
        // Waits for the window to be on screen, then for the start page's load.
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        waitForLoads(1);
    }

    void waitForLoads(int count)
    {
        // count is cumulative since init; hidden equal to shown means no load is in progress, and
        // 20 seconds covers the engine's first start.
        QTRY_VERIFY_WITH_TIMEOUT(m_loading->hidden >= count && m_loading->hidden == m_loading->shown, 20000);
    }

    // Widgets are found by object name; a missing one gives a null pointer.
    QLineEdit *address() const { return m_window->findChild<QLineEdit *>(u"edt_endereco"_s); }
    QPushButton *button(const QString &name) const { return m_window->findChild<QPushButton *>(name); }

    // Shared by all tests; its request log is cleared in init.
    LinkTestServer m_server;
    // Owned here: created in init, deleted in cleanup.
    Tfrm_navegador *m_window = nullptr;
    std::unique_ptr<LoadingWatcher> m_loading;
    RecordingMessageBoxes m_messages;
    RecordingFileDialogs m_files;
};

int main(int argc, char **argv)
{
    // A home of the test's own: the engine's files and any download stay in it.
    QTemporaryDir home;
    // Set before QApplication, so the engine's profile and downloads go to the temporary home,
    // which is removed when main returns.
    qputenv("HOME", QFile::encodeName(home.path()));
    // Unset so these variables cannot point the engine or downloads away from that home.
    for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_DOWNLOAD_DIR"})
        qunsetenv(variable);
    // Keep the engine quiet: no network of its own, no GPU offscreen.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
            "--disable-gpu --disable-background-networking --disable-component-update --disable-sync "
            "--disable-domain-reliability --no-pings --dns-prefetch-disable --no-proxy-server");
    // Must be set before the QApplication is created, as Qt WebEngine requires.
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestNavegador test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_navegador.moc"
