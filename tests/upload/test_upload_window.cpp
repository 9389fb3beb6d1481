// "Enviar imagens..." in the real main window, offscreen, against both image
// hosts played on 127.0.0.1: the screenshot fields filled in the files'
// order, the per-field choice over a typed address, the undo, the failures
// named, cancel, and the settings window.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include "../lookup/tmdb_fixture.h"
#include "app_fixture.h"
#include "core/lookup/lookup_fill.h"
#include "core/lookup/service_key.h"
#include "core/upload/image_host.h"
#include "core/tabs/tabs.h"
#include "image_hosts_fixture.h"
#include "services/lookup_window.h"
#include "services/upload_settings_window.h"
#include "services/upload_window.h"
#include "modal_closer.h"

using namespace Qt::StringLiterals;
using Play = ImageHostsFixture::Play;

// Opens the main window offscreen through AppFixture and, with ImageHostsFixture playing the image
// hosts, drives uploads from the form menu, from uploadAndFill, and from the settings window.
// uploadThroughMenu queues the chosen files as the fixture's next file-dialog answer, passes any
// modal choice dialog to a callback, and waits for the UploadWindow's idle signal. Field texts,
// row situations and the details label are then read back by object name. init gives Catbox images
// but no ImgBB key, so ImgBB fails for lack of a key unless a slot calls giveKey. cleanup drops
// the hosts, closes the app, and points the config back at the fixture's directory.
class TestUploadWindow : public QObject
{
    Q_OBJECT

    testsupport::AppFixture m_app;
    std::unique_ptr<ImageHostsFixture> m_hosts;

    Tfrm_principal *mainWindow() { return m_app.windows->frm_principal; }

    QString fieldText(const QString &name) { return m_app.find<QLineEdit>(name)->text(); }

    // Catbox's address for its n-th upload, so n counts requests that reached Catbox, refused ones
    // included.
    QString catboxAddress(int n) const
    {
        return m_hosts->addressFor(ImageHostsFixture::catboxPath(), n, Play::GivesImage);
    }

    // The menu's "Enviar imagens..." with `files` chosen; waits for the
    // upload window to be done, its choice dialog (if any) driven by `drive`.
    UploadWindow *uploadThroughMenu(const QStringList &files,
                                          const std::function<void(QWidget *)> &drive = {})
    {
        // The paths, joined by newlines, become the fixture's next answer to the file chooser that
        // the menu item opens.
        m_app.files.answers.append(files.join(u'\n'));
        // Stays in scope until this helper returns, so a modal opened by the trigger is handled by
        // `drive`.
        testsupport::ModalCloser closer(drive);
        mainWindow()->findChild<QAction *>(u"mnu_enviarimagens"_s)->trigger();
        // Null when the menu opened no upload window, as on a tab without screenshot fields.
        auto *window = mainWindow()->findChild<UploadWindow *>();
        if (!window)
            return nullptr;
        window->setTimeouts(500, 2000);
        // A window that has already gone idle emitted its idle signal before a spy could exist, so
        // the wait is only made while it is running.
        if (window->isRunning()) {
            QSignalSpy idle(window, &UploadWindow::idle);
            if (!idle.wait(10'000))
                return nullptr;
        }
        return window;
    }

    QString rowSituation(UploadWindow *window, int row)
    {
        // Column 1 of the row is its situation text.
        return window->findChild<QTreeWidget *>(u"lst_envios"_s)->topLevelItem(row)->text(1);
    }

    // What the window tells of the file once the member clicks its line.
    QString rowDetails(UploadWindow *window, int row)
    {
        auto *list = window->findChild<QTreeWidget *>(u"lst_envios"_s);
        const QRect line = list->visualItemRect(list->topLevelItem(row));
        // A real click on the row's centre, so the details label changes the way it does for a
        // member.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, line.center());
        return window->findChild<QLabel *>(u"lbl_detalhesenvio"_s)->text();
    }

private slots:
    void init()
    {
        QVERIFY(m_app.open());
        m_hosts = std::make_unique<ImageHostsFixture>();
        // Catbox answers with an image by default; slots that need other plays replace this map.
        m_hosts->plays = {{ImageHostsFixture::catboxPath(), Play::GivesImage}};
    }

    void cleanup()
    {
        // The hosts are dropped before the app closes.
        m_hosts.reset();
        m_app.close();
        // The next window opens on the fixture's own config.ini again.
        testsupport::useConfigIn(m_app.dir.path());
    }

    // After the form menu's own items and the lookup's; the captures' item
    // follows them.
    void menuItemsComeAfterTheOthers()
    {
        // A "-" in the list stands for a separator.
        const QStringList names = m_app.menuItemNames(u"mnu_formulario"_s);
        QCOMPARE(names.mid(0, 2), (QStringList{u"mnu_abrirform"_s, u"mnu_salvarform"_s}));
        // Right after mnu_chavetmdb come a separator, the upload item, and the upload settings
        // item.
        QCOMPARE(names.mid(names.indexOf(u"mnu_chavetmdb"_s) + 1, 3),
                 (QStringList{u"-"_s, u"mnu_enviarimagens"_s, u"mnu_envioimagens"_s}));
    }

    void fillsTheScreenshotFieldsInOrder_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("suffix");
        // Each row pairs a tab's object name with the suffix of its screenshot fields.
        QTest::newRow("Filmes") << u"tbs_filmes"_s << u"filme"_s;
        QTest::newRow("Seriados") << u"tbs_seriados"_s << u"seriado"_s;
        QTest::newRow("Shows") << u"tbs_shows"_s << u"show"_s;
        QTest::newRow("Programas") << u"tbs_programas"_s << u"programa"_s;
        QTest::newRow("Jogos") << u"tbs_jogospc"_s << u"jogo"_s;
    }

    // Three pictures, the second refused by every host: the two addresses
    // go into ScreenShot 1 and 2 in order, and the undo puts them back.
    void fillsTheScreenshotFieldsInOrder()
    {
        QFETCH(QString, sheet);
        QFETCH(QString, suffix);
        m_app.showTab(sheet);
        // For Filmes the template gives edt_screen01filme to edt_screen04filme.
        const QString field = u"edt_screen0%1"_s + suffix;
        // The fill's target list has to be exactly these four fields, in order.
        QCOMPARE(lookup::screenshotFields(*findTab(sheet)),
                 (QStringList{field.arg(1), field.arg(2), field.arg(3), field.arg(4)}));
        // The fixture refuses Catbox's second upload. ImgBB has no key, so that picture is refused
        // by every host.
        m_hosts->answerRefusalOn(2);

        UploadWindow *window = uploadThroughMenu(
            {m_hosts->picture(u"1.png"_s), m_hosts->picture(u"2.png"_s), m_hosts->picture(u"3.png"_s)});
        QVERIFY(window);

        QCOMPARE(fieldText(field.arg(1)), catboxAddress(1));
        // The refused picture leaves no gap: the third picture's address (Catbox's third request)
        // goes into field 2.
        QCOMPARE(fieldText(field.arg(2)), catboxAddress(3));
        QCOMPARE(fieldText(field.arg(3)), u"http://"_s);
        QCOMPARE(rowSituation(window, 0), u"Enviado ao Catbox"_s);
        QCOMPARE(rowSituation(window, 1), u"Não enviado (2 falhas)"_s);
        // The file that failed is told whole, one line per host, in Portuguese first.
        QCOMPARE(window->findChild<QLabel *>(u"lbl_detalhesenvio"_s)->text(), rowDetails(window, 1));
        const QStringList told = rowDetails(window, 1).split(u'\n');
        // A heading plus one line per host. Catbox's refusal comes before ImgBB's missing key.
        QCOMPARE(told.size(), 3);
        QCOMPARE(told.at(0), u"2.png: não enviado."_s);
        QVERIFY2(told.at(1).startsWith(u"• Catbox: recusou o envio: pedido incompleto (HTTP 412"_s), qPrintable(told.at(1)));
        QCOMPARE(told.at(2), u"• ImgBB: sem chave (informe-a em Formulário > Configurar envio de imagens...)"_s);
        QCOMPARE(rowDetails(window, 0), u"1.png: enviado ao Catbox: "_s + catboxAddress(1));
        QVERIFY(window->canUndo());

        mainWindow()->findChild<QAction *>(u"mnu_desfazerpreenchimento"_s)->trigger();
        QCOMPARE(fieldText(field.arg(1)), u"http://"_s);
        QCOMPARE(fieldText(field.arg(2)), u"http://"_s);
        QVERIFY(!window->canUndo());
        QVERIFY(m_app.messages.shown.isEmpty());
    }

    // The menu's undo takes back the tab's latest fill first, whichever
    // window made it, then the one before.
    void menuUndoesTheLatestFillFirst()
    {
        TmdbServer tmdb;
        tmdb.addRecordedReplies();
        // TMDB is reached through this token, and the config below points its API and images at
        // the local TmdbServer.
        qputenv("ROZEVUZ_TMDB_TOKEN", "0123456789abcdef0123456789abcdef");
        m_hosts->writeConfig("tmdb=" + tmdb.server.url(u"/3"_s).toLatin1() + "\r\ntmdb_imagens="
                             + tmdb.server.url(u"/t/p"_s).toLatin1() + "\r\n");
        m_app.showTab(u"tbs_filmes"_s);
        mainWindow()->findChild<QAction *>(u"mnu_buscardados"_s)->trigger();
        auto *search = mainWindow()->findChild<LookupWindow *>();
        QVERIFY(search);
        QSignalSpy searched(search, &LookupWindow::idle);
        search->findChild<QLineEdit *>(u"edt_busca"_s)->setText(u"Cidade de Deus 2002"_s);
        search->btn_buscarClick();
        QVERIFY(searched.wait(5000));
        {
            // While in scope, the lookup's confirmation dialog is accepted by clicking
            // btn_preencher.
            testsupport::ModalCloser closer([](QWidget *modal) {
                QTest::mouseClick(modal->findChild<QPushButton *>(u"btn_preencher"_s), Qt::LeftButton);
            });
            QSignalSpy filled(search, &LookupWindow::filled);
            search->btn_usarClick();
            QVERIFY(filled.wait(5000));
        }
        // The lookup's fill sets the poster field; the upload's fill below sets ScreenShot 1 on
        // the same tab.
        const QString poster = tmdb.imageAddress(u"/w500/cartaz_pt_a.jpg"_s);
        QCOMPARE(fieldText(u"edt_posterfilme"_s), poster);
        QVERIFY(uploadThroughMenu({m_hosts->picture(u"a.png"_s)}));
        QCOMPARE(fieldText(u"edt_screen01filme"_s), catboxAddress(1));

        QAction *undo = mainWindow()->findChild<QAction *>(u"mnu_desfazerpreenchimento"_s);
        // The first undo reverts only the upload's fill and leaves the lookup's poster in place.
        undo->trigger();
        QCOMPARE(fieldText(u"edt_screen01filme"_s), u"http://"_s);
        QCOMPARE(fieldText(u"edt_posterfilme"_s), poster);
        // The second undo reverts the lookup's fill.
        undo->trigger();
        QCOMPARE(fieldText(u"edt_posterfilme"_s), u"http://"_s);
        QVERIFY(m_app.messages.shown.isEmpty());
        // A third undo finds nothing left on this tab and shows a single message instead.
        undo->trigger();
        QCOMPARE(m_app.messages.shown.size(), 1);
        QCOMPARE(m_app.messages.shown.first().text, u"Não há preenchimento a desfazer nesta aba."_s);
        qunsetenv("ROZEVUZ_TMDB_TOKEN");
    }

    // The frames window's way in: the files straight to the current tab.
    void uploadAndFillTakesNoMoreThanTheFields()
    {
        m_app.showTab(u"tbs_filmes"_s);
        QStringList files;
        for (int i = 1; i <= 5; ++i)
            files.append(m_hosts->picture(QString::number(i) + u".png"_s));
        // No file chooser is involved: m_app.files.calls stays empty.
        mainWindow()->uploadAndFill(files);
        auto *window = mainWindow()->findChild<UploadWindow *>();
        QVERIFY(window);
        // The spy is made after the call, so the window has to go idle later; its uploads are
        // still running here.
        QSignalSpy idle(window, &UploadWindow::idle);
        QVERIFY(idle.wait(10'000));
        // Five files but four fields: only the first four are uploaded and placed in order, and
        // the fifth is never sent.
        for (int i = 1; i <= 4; ++i)
            QCOMPARE(fieldText(u"edt_screen0%1filme"_s.arg(i)), catboxAddress(i));
        QCOMPARE(m_hosts->uploadsTo(ImageHostsFixture::catboxPath()).size(), 4);
        QVERIFY(m_app.files.calls.isEmpty());
    }

    // An address the member typed is replaced only when they tick it.
    void typedAddressGoesThroughTheChoice()
    {
        // ScreenShot 1 holds a typed address before the upload, so the choice dialog is opened.
        m_app.showTab(u"tbs_filmes"_s);
        auto *first = m_app.find<QLineEdit>(u"edt_screen01filme"_s);
        first->setText(u"http://meu.site/captura.png"_s);
        QStringList captions;
        QList<bool> ticked;
        UploadWindow *window = uploadThroughMenu(
            {m_hosts->picture(u"a.png"_s), m_hosts->picture(u"b.png"_s)}, [&](QWidget *modal) {
                auto *table = modal->findChild<QTableWidget *>(u"tbl_campos"_s);
                // The table guard keeps a dialog without tbl_campos from crashing the callback;
                // the click is still made.
                for (int row = 0; table && row < table->rowCount(); ++row) {
                    captions.append(table->item(row, 0)->text());
                    ticked.append(table->item(row, 0)->checkState() == Qt::Checked);
                }
                QTest::mouseClick(modal->findChild<QPushButton *>(u"btn_preencher"_s), Qt::LeftButton);
            });
        QVERIFY(window);
        QCOMPARE(captions, (QStringList{u"ScreenShot 1"_s, u"ScreenShot 2"_s}));
        // The typed field starts unticked and the empty field starts ticked.
        QCOMPARE(ticked, (QList<bool>{false, true}));
        QCOMPARE(first->text(), u"http://meu.site/captura.png"_s);
        // Both files are uploaded, but only the ticked field is written, and it takes its own
        // file's address: the second upload, number 2. The unticked field keeps its typed text.
        QCOMPARE(fieldText(u"edt_screen02filme"_s), catboxAddress(2));
    }

    void nothingFilledWhenEveryHostFails()
    {
        m_app.showTab(u"tbs_jogospc"_s);
        m_hosts->giveKey();
        // With a key, ImgBB is asked first. Both uploads return addresses that fail the check: a
        // 404 and an HTML page.
        m_hosts->plays = {{ImageHostsFixture::imgbbPath(), Play::GivesMissing},
                          {ImageHostsFixture::catboxPath(), Play::GivesPage}};
        UploadWindow *window = uploadThroughMenu({m_hosts->picture(u"a.png"_s)});
        QVERIFY(window);
        QCOMPARE(rowSituation(window, 0), u"Não enviado (2 falhas)"_s);
        const QString details = rowDetails(window, 0);
        // The failures are listed in the order asked, ImgBB before Catbox, each with its reason
        // and detail.
        QVERIFY2(details.startsWith(u"a.png: não enviado.\n• ImgBB: o endereço devolvido não serve (Não encontrado, HTTP 404)"_s),
                 qPrintable(details));
        QVERIFY(details.contains(u"\n• Catbox: o endereço devolvido não serve (Não é imagem, text/html)"_s));
        QCOMPARE(fieldText(u"edt_screen01jogo"_s), u"http://"_s);
        // Nothing was filled, so there is nothing to undo.
        QVERIFY(!window->canUndo());
        QVERIFY(window->findChild<QLabel *>(u"lbl_situacaoenviar"_s)->text().contains(u"1 imagem não foi enviada."_s));
    }

    void cancelFillsNothing()
    {
        m_app.showTab(u"tbs_filmes"_s);
        m_hosts->plays = {{ImageHostsFixture::catboxPath(), Play::Silent}};
        // The menu is triggered by hand rather than through uploadThroughMenu, which would wait
        // for idle; a Silent host only goes idle at a timeout.
        m_app.files.answers.append(m_hosts->picture(u"a.png"_s));
        mainWindow()->findChild<QAction *>(u"mnu_enviarimagens"_s)->trigger();
        auto *window = mainWindow()->findChild<UploadWindow *>();
        QVERIFY(window);
        auto *cancel = window->findChild<QPushButton *>(u"btn_cancelarenvio"_s);
        QVERIFY(cancel->isEnabled());
        // Waits until the upload has reached the server, so the cancel interrupts a request that
        // is already out.
        QTRY_COMPARE(m_hosts->uploadsTo(ImageHostsFixture::catboxPath()).size(), 1);
        QSignalSpy idle(window, &UploadWindow::idle);
        QTest::mouseClick(cancel, Qt::LeftButton);
        // The click has to make the window idle before it returns.
        QCOMPARE(idle.size(), 1);
        QVERIFY(!cancel->isEnabled());
        QCOMPARE(window->findChild<QLabel *>(u"lbl_situacaoenviar"_s)->text(), u"Envio cancelado: nenhum campo preenchido."_s);
        QCOMPARE(fieldText(u"edt_screen01filme"_s), u"http://"_s);
    }

    void tabWithoutScreenshotsIsToldWhich()
    {

        m_app.showTab(u"tbs_musicas"_s);
        // On a tab without screenshot fields, no file chooser opens, exactly one message names the
        // tabs that have them, and no upload window is created.
        mainWindow()->findChild<QAction *>(u"mnu_enviarimagens"_s)->trigger();
        QVERIFY(m_app.files.calls.isEmpty());
        QCOMPARE(m_app.messages.shown.size(), 1);
        QCOMPARE(m_app.messages.shown.first().text,
                 u"O envio de imagens preenche as capturas das abas Filmes, Programas, Jogos, Shows e Seriados."_s);
        QVERIFY(!mainWindow()->findChild<UploadWindow *>());
    }

    // Without the network module the member is told, and the rest goes on.
    void missingNetworkModuleIsSaid()
    {
        m_app.showTab(u"tbs_filmes"_s);
        setModuleMissingForTests(RunTimeModule::Network);
        UploadWindow *window = uploadThroughMenu({m_hosts->picture(u"a.png"_s)});
        QVERIFY(window);
        QCOMPARE(m_app.messages.shown.size(), 1);
        QVERIFY(m_app.messages.shown.first().text.startsWith(u"O módulo de rede do programa não pôde ser carregado"_s));
        QCOMPARE(fieldText(u"edt_screen01filme"_s), u"http://"_s);
        QVERIFY(m_hosts->server.requests.isEmpty());

        // Restores the module's file, and the next run in the same app uploads normally; b.png is
        // Catbox's first request, so it gets address 1.
        setModuleFileForTests(RunTimeModule::Network, QStringLiteral(ROZEVUZ_NETWORK_MODULE));
        window = uploadThroughMenu({m_hosts->picture(u"b.png"_s)});
        QVERIFY(window);
        QCOMPARE(fieldText(u"edt_screen01filme"_s), catboxAddress(1));
    }

    // The settings: the order into config.ini, the key to the keyring (here,
    // with no keyring, to the session), never to the file.
    void settingsWindowKeepsOrderAndKey()
    {
        UploadSettingsWindow window(mainWindow());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *hosts = window.findChild<QListWidget *>(u"lst_servicosimagens"_s);
        QCOMPARE(hosts->count(), 2);
        QCOMPARE(hosts->item(0)->text(), u"ImgBB"_s);
        // Moving row 1 up swaps the two hosts, and the selection follows the moved item to row 0.
        hosts->setCurrentRow(1);
        QTest::mouseClick(window.findChild<QPushButton *>(u"btn_subir"_s), Qt::LeftButton);
        QCOMPARE(hosts->item(0)->text(), u"Catbox"_s);
        QCOMPARE(hosts->currentRow(), 0);
        QTest::keyClicks(window.findChild<QLineEdit *>(u"edt_chaveimgbb"_s), u"minha-chave-imgbb"_s);
        QSignalSpy saved(&window, &UploadSettingsWindow::saved);
        QTest::mouseClick(window.findChild<QPushButton *>(u"btn_salvarenvio"_s), Qt::LeftButton);
        // Saving the key finishes when the saved signal is emitted, so the file and the session
        // are read only after it.
        QVERIFY(saved.wait(5000));

        QFile config(m_hosts->dir.filePath(u"config.ini"_s));
        QVERIFY(config.open(QIODevice::ReadOnly));
        const QByteArray bytes = config.readAll();
        // The new order is written as the ordem entry of the [imagens] section, with CRLF line
        // ends.
        QVERIFY(bytes.contains("[imagens]\r\nordem=catbox,imgbb\r\n"));
        // The key must not appear anywhere in config.ini.
        QVERIFY(!bytes.contains("minha-chave"));
        QCOMPARE(servicekey::forSession(u"imgbb"_s), u"minha-chave-imgbb"_s);
        // The status label has to say the key is kept only in memory, and the key field is emptied
        // after saving.
        QVERIFY(window.findChild<QLabel *>(u"lbl_situacaoenvio"_s)->text().contains(u"só na memória"_s));
        QVERIFY(window.findChild<QLineEdit *>(u"edt_chaveimgbb"_s)->text().isEmpty());

        // Unticking ImgBB leaves Catbox alone in the order.
        hosts->item(1)->setCheckState(Qt::Unchecked);
        // The order is read back right after this click, without waiting for saved.
        QTest::mouseClick(window.findChild<QPushButton *>(u"btn_salvarenvio"_s), Qt::LeftButton);
        // An unticked host is left out of the saved order.
        QCOMPARE(upload::hostOrderSetting(), QStringList{u"catbox"_s});
        UploadSettingsWindow reopened(mainWindow());
        auto *listed = reopened.findChild<QListWidget *>(u"lst_servicosimagens"_s);
        // A newly opened settings window still lists the unticked ImgBB, after Catbox and
        // unticked, while Catbox stays ticked.
        QCOMPARE(listed->item(0)->checkState(), Qt::Checked);
        QCOMPARE(listed->item(1)->text(), u"ImgBB"_s);
        QCOMPARE(listed->item(1)->checkState(), Qt::Unchecked);
    }
};

// The widget test main, since this file opens the main window, dialogs and the settings window.
QTEST_MAIN(TestUploadWindow)
#include "test_upload_window.moc"
