// "Buscar dados..." in the real main window, offscreen, against a movie
// database on 127.0.0.1: the search, the per-field choice, the fill, the
// undo, the failures and the key window.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <QUrlQuery>

#include "app_fixture.h"
#include "core/lookup/service_key.h"
#include "core/modules/module_loader.h"
#include "core/tabs/tabs.h"
#include "services/lookup_window.h"
#include "modal_closer.h"
#include "lookup_fixture.h"
#include "tmdb_fixture.h"
#include "ui/colors.h"

using namespace Qt::StringLiterals;

namespace {

// Exported as ROZEVUZ_TMDB_TOKEN by init, so every test starts with a key available; the tests
// about a missing key or a typed key unset it again.
const QByteArray key = "0123456789abcdef0123456789abcdef";

// What the choice dialog showed: field caption, ticked, current text.
struct ShownChoice
{
    // Text of column 0 of one row of tbl_campos.
    QString caption;
    // Read before `drive` runs, so it records whether the dialog opened with this field ticked,
    // not what the test left it as.
    bool ticked;
    // Taken from the tooltip of column 1, not its text: the dialog keeps the form's current value
    // there.
    QString current;
};

} // namespace

// Each slot runs against a fresh application. init opens it with a recorded TMDB server, and
// cleanup closes both, so fills, undo state and session keys from one test never reach the next.
class TestLookupWindow : public QObject
{
    Q_OBJECT

    testsupport::AppFixture m_app;
    // Recreated in init and reset in cleanup. pointConfigAtServer reads its URLs, so it must exist
    // before that call.
    std::unique_ptr<TmdbServer> m_tmdb;

    Tfrm_principal *mainWindow() { return m_app.windows->frm_principal; }

    void showTab(const QString &sheet)
    {
        // The page index comes from the tab definition of the sheet, not from the widget's own tab
        // order.
        mainWindow()->findChild<QTabWidget *>(u"pgc_principal"_s)->setCurrentIndex(findTab(sheet)->index);
    }

    LookupWindow *openSearch(const QString &button)
    {
        // The lookup window is a child of the main window and is found after the click.
        // reopensReadyForANewSearch shows that the same instance comes back on later opens, so
        // this returns the existing window rather than a new one.
        QTest::mouseClick(m_app.find<QPushButton>(button), Qt::LeftButton);
        auto *window = mainWindow()->findChild<LookupWindow *>();
        // Returns nullptr when no window exists or it is not exposed in time, so callers can
        // QVERIFY the result.
        return window && QTest::qWaitForWindowExposed(window) ? window : nullptr;
    }

    // Types the query and presses Enter; waits until the window is idle again.
    bool search(LookupWindow *window, const QString &query)
    {
        // The spy is attached before Enter, so an idle emitted during the key event is still
        // counted.
        QSignalSpy idle(window, &LookupWindow::idle);
        auto *box = window->findChild<QLineEdit *>(u"edt_busca"_s);
        // Clearing first makes the typed query replace any text left from an earlier search.
        box->clear();
        QTest::keyClicks(box, query);
        QTest::keyClick(box, Qt::Key_Return);
        // True only if idle arrives within 5 s; false means the search never settled.
        return idle.wait(5000);
    }

    // Enter on the chosen result; the choice dialog is read, driven by
    // `drive` and closed.
    QList<ShownChoice> takeFirstResult(LookupWindow *window, const std::function<void(QDialog *)> &drive)
    {
        QList<ShownChoice> shown;
        // The closer handles the modal choice dialog that opens while Enter is processed. Its rows
        // are read before `drive` acts, so `shown` is the dialog's initial state.
        testsupport::ModalCloser closer([&](QWidget *modal) {
            auto *table = modal->findChild<QTableWidget *>(u"tbl_campos"_s);
            // If the modal has no tbl_campos, no rows are recorded and `drive` still runs.
            for (int row = 0; table && row < table->rowCount(); ++row) {
                shown.append({table->item(row, 0)->text(), table->item(row, 0)->checkState() == Qt::Checked,
                              table->item(row, 1)->toolTip()});
            }
            // The modal is taken as a QDialog, because `drive` presses its fill or cancel button.
            drive(static_cast<QDialog *>(modal));
        });
        QSignalSpy idle(window, &LookupWindow::idle);
        auto *results = window->findChild<QTreeWidget *>(u"lst_resultados"_s);
        // Focus goes to the result list so that Return reaches it rather than the query box, where
        // it would start a new search.
        results->setFocus();
        QTest::keyClick(results, Qt::Key_Return);
        // The wait's result is not checked. Callers judge the outcome from the form, canUndo or
        // the status line.
        idle.wait(5000);
        return shown;
    }

    // Used as `drive` to fill the form with whatever fields the dialog left ticked.
    static void accept(QDialog *dialog)
    {
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"btn_preencher"_s), Qt::LeftButton);
    }

    // The game store on 127.0.0.1, with Portal 2 in it, and config.ini pointing at it.
    std::unique_ptr<RecordedService> gameStore()
    {
        // A recorded service named "steam" under /loja. It answers the store search and the app
        // details with recorded JSON for Portal 2.
        auto store = std::make_unique<RecordedService>(u"steam"_s, u"/loja"_s);
        store->add(u"/api/storesearch/"_s, u"storesearch_portal.json"_s);
        store->add(u"/api/appdetails"_s, u"appdetails_620.json"_s);
        // Rewrites config.ini with CRLF line ends. It lists only the steam source, replacing the
        // TMDB sources written by pointConfigAtServer. Callers keep the returned service in a
        // local for the whole test.
        testsupport::useConfigIn(m_app.dir.path(),
                                 "[config]\r\nnick=fulano\r\n[fontes]\r\nsteam=" + store->base().toLatin1() + "\r\n");
        return store;
    }

    void pointConfigAtServer()
    {
        // tmdb points at /3 and tmdb_imagens at /t/p on the same local server, matching the
        // /3/search/movie and /t/p/w92/... routes the tests use.
        testsupport::useConfigIn(m_app.dir.path(), "[config]\r\nnick=fulano\r\n[fontes]\r\ntmdb="
                                                        + m_tmdb->server.url(u"/3"_s).toLatin1() + "\r\ntmdb_imagens="
                                                        + m_tmdb->server.url(u"/t/p"_s).toLatin1() + "\r\n");
    }

private slots:
    void init()
    {
        // A new server per test, loaded with the recorded replies; the tests add or override
        // single routes afterwards.
        m_tmdb = std::make_unique<TmdbServer>();
        m_tmdb->addRecordedReplies();
        // An empty body at the thumbnail path, so the result row is left without an icon.
        m_tmdb->server.add(u"/t/p/w92/cartaz598.jpg"_s, {}); // not a picture: the row keeps no icon
        qputenv("ROZEVUZ_TMDB_TOKEN", key);
        // With the keyring module marked missing, a key saved in the key window falls back to
        // session memory. keyWithoutAKeyringIsKeptForTheSession depends on this.
        setModuleMissingForTests(RunTimeModule::Keyring);
        // Drops any key kept in memory by an earlier test before the application opens.
        servicekey::forgetSessionKeys();
        QVERIFY(m_app.open());
        // Written after open, so the opened application's config directory gets the TMDB
        // addresses.
        pointConfigAtServer();
    }

    void cleanup()
    {
        // Undoes init in reverse: the application closes before the server it talks to is
        // destroyed.
        m_app.close();
        qunsetenv("ROZEVUZ_TMDB_TOKEN");
        resetModuleForTests(RunTimeModule::Keyring);
        m_tmdb.reset();
    }

    // The form menu's own items stay where they were; the lookup's come after.
    void menuItemsComeAfterTheFormMenusOwn()
    {
        const QStringList names = m_app.menuItemNames(u"mnu_formulario"_s);
        // Only positions 0–1 and 3–6 are compared. The separator at 3 marks where the lookup's
        // items begin, after the form menu's own.
        QCOMPARE(names.mid(0, 2), (QStringList{u"mnu_abrirform"_s, u"mnu_salvarform"_s}));
        QCOMPARE(names.mid(3, 4), (QStringList{u"-"_s, u"mnu_buscardados"_s, u"mnu_desfazerpreenchimento"_s,
                                               u"mnu_chavetmdb"_s}));
        // The search item is reached with Ctrl+B.
        QCOMPARE(mainWindow()->findChild<QAction *>(u"mnu_buscardados"_s)->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::Key_B));
        QCOMPARE(mainWindow()->findChild<QAction *>(u"mnu_chavetmdb"_s)->text(), u"Chave do TMDB..."_s);
    }

    // Every tab's button stands where no other control of the page is, not
    // even one that the platform or the sharing mode shows later.
    void buttonOverlapsNothing_data()
    {
        QTest::addColumn<QString>("sheet");
        for (const TabDef *tab : contentTabs()) {
            // Rows are made only for tabs whose lookup names a button; tabs without a lookup
            // button are skipped.
            if (tab->lookup && !tab->lookup->button.isEmpty())
                QTest::newRow(qPrintable(tab->sheetName)) << tab->sheetName;
        }
    }

    void buttonOverlapsNothing()
    {
        QFETCH(QString, sheet);
        showTab(sheet);
        const TabDef &tab = *findTab(sheet);
        auto *button = m_app.find<QPushButton>(tab.lookup->button);
        // The button must sit exactly at the geometry the tab definition gives it, in its parent's
        // coordinates.
        QCOMPARE(button->geometry(), tab.lookup->buttonGeometry);
        QVERIFY(button->isVisible());
        // findChildren does not filter by visibility, so hidden siblings are checked too. That
        // covers controls the platform or sharing mode only shows later.
        for (QWidget *other : button->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (other != button)
                QVERIFY2(!other->geometry().intersects(button->geometry()), qPrintable(other->objectName()));
        }
    }

    // The results' second column is named after what it holds: a movie's
    // original title, a book's author, an album's artist; the store gives
    // nothing there, and the column is not shown.
    void resultsColumnsNameWhatTheyHold_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("caption");
        QTest::newRow("movie") << u"tbs_filmes"_s << u"Título original"_s;
        QTest::newRow("book") << u"tbs_ebooks"_s << u"Autor"_s;
        QTest::newRow("album") << u"tbs_musicas"_s << u"Artista"_s;
        QTest::newRow("game") << u"tbs_jogospc"_s << QString();
    }

    void resultsColumnsNameWhatTheyHold()
    {
        QFETCH(QString, sheet);
        QFETCH(QString, caption);
        showTab(sheet);
        // Opened from the menu rather than the button. The lookup windows are told apart by tab(),
        // because one window can exist per tab.
        mainWindow()->findChild<QAction *>(u"mnu_buscardados"_s)->trigger();
        LookupWindow *window = nullptr;
        for (auto *w : mainWindow()->findChildren<LookupWindow *>()) {
            if (&w->tab() == findTab(sheet))
                window = w;
        }
        QVERIFY(window);
        auto *results = window->findChild<QTreeWidget *>(u"lst_resultados"_s);
        // Column 1 is hidden exactly when the row gives no caption, which is only the game store.
        QCOMPARE(results->isColumnHidden(1), caption.isEmpty());
        if (!caption.isEmpty())
            QCOMPARE(results->headerItem()->text(1), caption);
        // Column 2 holds the year for every source.
        QCOMPARE(results->headerItem()->text(2), u"Ano"_s);
    }

    // The member's typed title survives (unticked); the rest is filled with
    // its accents; the undo from the menu puts every field back.
    void fillsAMovieAndUndoes()
    {
        showTab(u"tbs_filmes"_s);
        WidgetForm &form = mainWindow()->form();
        // Typed before opening the search, so the choice dialog sees it as the field's current
        // value and leaves it unticked.
        form.setText(u"edt_nomefilme"_s, u"Título que eu digitei"_s);
        LookupWindow *window = openSearch(u"btn_buscarfilme"_s);
        QVERIFY(window);
        QVERIFY(search(window, u"Cidade de Deus 2002"_s));
        auto *results = window->findChild<QTreeWidget *>(u"lst_resultados"_s);
        // The query carries the year, and the recorded reply gives two results.
        QCOMPARE(results->topLevelItemCount(), 2);
        QCOMPARE(results->topLevelItem(0)->text(0), u"Cidade de Deus"_s);
        // Left empty when the original title equals the title, instead of repeating it.
        QCOMPARE(results->topLevelItem(0)->text(1), QString()); // the same as the title
        QCOMPARE(results->topLevelItem(0)->text(2), u"2002"_s);
        QCOMPARE(results->topLevelItem(1)->text(0), u"Cidade dos Homens"_s);

        const QList<ShownChoice> shown = takeFirstResult(window, accept);
        // Seven fields are offered. Only the title starts unticked, because it already holds the
        // member's text; every other row starts ticked.
        QCOMPARE(shown.size(), 7);
        QCOMPARE(shown.at(0).caption, u"Nome do Filme"_s);
        QCOMPARE(shown.at(1).caption, u"Nome Original"_s); // the same as the title, and offered
        QCOMPARE(shown.at(0).ticked, false);
        QCOMPARE(shown.at(0).current, u"Título que eu digitei"_s);
        for (qsizetype i = 1; i < shown.size(); ++i)
            QVERIFY2(shown.at(i).ticked, qPrintable(shown.at(i).caption));

        // The unticked field keeps the member's text after the fill.
        QCOMPARE(form.text(u"edt_nomefilme"_s), u"Título que eu digitei"_s);
        // The synopsis arrives as two lines, with its accents intact.
        QCOMPARE(form.lines(u"mem_sinopsefilme"_s),
                 (QStringList{u"Buscapé é um jovem pobre que cresce num ambiente violento."_s,
                              u"Sonha em ser fotógrafo."_s}));
        QCOMPARE(form.firstLine(u"mem_elencofilme"_s), u"Alexandre Rodrigues (Buscapé)"_s);
        QCOMPARE(form.text(u"edt_posterfilme"_s), m_tmdb->imageAddress(u"/w500/cartaz_pt_a.jpg"_s));
        QCOMPARE(form.text(u"edt_trailerfilme"_s), u"[youtube]oficial01[/youtube]"_s);
        QCOMPARE(form.text(u"edt_screen01filme"_s), u"http://"_s); // never touched

        mainWindow()->findChild<QAction *>(u"mnu_desfazerpreenchimento"_s)->trigger();
        QCOMPARE(form.text(u"edt_nomefilme"_s), u"Título que eu digitei"_s);
        QCOMPARE(form.text(u"mem_sinopsefilme"_s), QString());
        QCOMPARE(form.text(u"edt_posterfilme"_s), u"http://"_s);
        QCOMPARE(form.text(u"edt_trailerfilme"_s), QString());
        // No message box appeared anywhere along the search, fill and undo.
        QVERIFY(m_app.messages.shown.isEmpty());
    }

    // After "Fechar" the window comes back ready for a new search: the
    // focus in the query box with its text selected, so typing replaces it
    // and Enter searches what was typed, never the old result's fill.
    void reopensReadyForANewSearch()
    {
        showTab(u"tbs_filmes"_s);
        LookupWindow *window = openSearch(u"btn_buscarfilme"_s);
        QVERIFY(search(window, u"Cidade de Deus 2002"_s));
        QCOMPARE(window->findChild<QTreeWidget *>(u"lst_resultados"_s)->topLevelItemCount(), 2);
        // "Fechar" hides the window without destroying it, so the pointer stays valid for the
        // reopen.
        QTest::mouseClick(window->findChild<QPushButton *>(u"btn_fecharbusca"_s), Qt::LeftButton);
        QVERIFY(!window->isVisible());

        QCOMPARE(openSearch(u"btn_buscarfilme"_s), window);
        auto *box = window->findChild<QLineEdit *>(u"edt_busca"_s);
        QCOMPARE(window->focusWidget(), box);
        // The old query comes back selected, so the key clicks below replace it rather than append
        // to it.
        QCOMPARE(box->selectedText(), u"Cidade de Deus 2002"_s);
        QCOMPARE(window->findChild<QLabel *>(u"lbl_situacao"_s)->text(), QString());

        // With no handler, the closer only records modals. `seen` must stay empty, proving Enter
        // searched instead of opening the choice dialog for the old result.
        testsupport::ModalCloser closer;
        QSignalSpy idle(window, &LookupWindow::idle);
        QTest::keyClicks(window->focusWidget(), u"Cidade dos Homens"_s);
        QTest::keyClick(window->focusWidget(), Qt::Key_Return);
        QVERIFY(idle.wait(5000));
        QCOMPARE(box->text(), u"Cidade dos Homens"_s);
        QStringList searched;
        // Collects the decoded query parameter of every movie search sent; the last one must be
        // the newly typed text.
        for (const QString &path : m_tmdb->server.requestedPaths()) {
            if (path.startsWith(u"/3/search/movie?"_s))
                searched.append(QUrlQuery(path.section(u'?', 1)).queryItemValue(u"query"_s, QUrl::FullyDecoded));
        }
        QCOMPARE(searched.last(), u"Cidade dos Homens"_s);
        QCOMPARE(closer.seen, QStringList());
        // Nothing was filled, so the synopsis is still empty.
        QCOMPARE(mainWindow()->form().text(u"mem_sinopsefilme"_s), QString());
    }

    // The status line of an earlier visit ("the fields are back...") does
    // not greet the next one.
    void reopensWithoutTheLastStatusLine()
    {
        showTab(u"tbs_filmes"_s);
        LookupWindow *window = openSearch(u"btn_buscarfilme"_s);
        // The same recorded query as cancellingTheChoiceWritesNothing, answered by the recorded
        // replies.
        QVERIFY(search(window, u"tt0317248"_s));
        takeFirstResult(window, accept);
        // The window's own undo button sets the status line that must not survive the reopen.
        QTest::mouseClick(window->findChild<QPushButton *>(u"btn_desfazer"_s), Qt::LeftButton);
        auto *situation = window->findChild<QLabel *>(u"lbl_situacao"_s);
        QVERIFY(situation->text().startsWith(u"Os campos voltaram"_s));
        // Closed, then reopened through the menu action for the same tab. The status is cleared
        // and focus returns to the query box.
        window->close();
        mainWindow()->findChild<QAction *>(u"mnu_buscardados"_s)->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(situation->text(), QString());
        QCOMPARE(window->focusWidget(), window->findChild<QLineEdit *>(u"edt_busca"_s));
    }

    void cancellingTheChoiceWritesNothing()
    {
        showTab(u"tbs_filmes"_s);
        LookupWindow *window = openSearch(u"btn_buscarfilme"_s);
        QVERIFY(search(window, u"tt0317248"_s));
        // The dialog is cancelled. Nothing is written, and no fill exists for canUndo to report.
        takeFirstResult(window, [](QDialog *dialog) {
            QTest::mouseClick(dialog->findChild<QPushButton *>(u"btn_cancelarpreencher"_s), Qt::LeftButton);
        });
        QCOMPARE(mainWindow()->form().text(u"mem_sinopsefilme"_s), QString());
        QVERIFY(!window->canUndo());
    }

    void fillsASeason()
    {
        showTab(u"tbs_seriados"_s);
        LookupWindow *window = openSearch(u"btn_buscarseriado"_s);
        // The season is chosen before the search. The fill then writes "2ª Temporada" and uses the
        // poster and synopsis of season 2.
        window->findChild<QSpinBox *>(u"spn_temporada"_s)->setValue(2);
        QVERIFY(search(window, u"Breaking Bad"_s));
        takeFirstResult(window, accept);
        WidgetForm &form = mainWindow()->form();
        QCOMPARE(form.text(u"edt_temporadaseriado"_s), u"2ª Temporada"_s);
        QCOMPARE(form.text(u"edt_posterseriado"_s), m_tmdb->imageAddress(u"/w500/bb_s2.jpg"_s));
        QCOMPARE(form.text(u"mem_sinopseseriado"_s), u"Walter e Jesse enfrentam as consequências."_s);
    }

    // A game from the store: "PC" is checked with its reaction, so the
    // minimum configuration it fills is shown; the undo puts the platform
    // back to none and hides it again.
    void fillsAGameWithItsPlatformAndUndoes()
    {
        // Kept alive for the whole test. The config now names only the store as a source.
        const std::unique_ptr<RecordedService> store = gameStore();
        showTab(u"tbs_jogospc"_s);
        LookupWindow *window = openSearch(u"btn_buscarjogo"_s);
        QVERIFY(window);
        QVERIFY(search(window, u"portal"_s));
        takeFirstResult(window, accept);

        WidgetForm &form = mainWindow()->form();
        // The fill checks the PC radio, and its reaction shows the configuration memo and the
        // system field that the fill writes into.
        QVERIFY(m_app.find<QRadioButton>(u"rbt_jogopc"_s)->isChecked());
        QVERIFY(m_app.find<QPlainTextEdit>(u"mem_configuracaojogo"_s)->isVisible());
        QVERIFY(m_app.find<QLineEdit>(u"edt_sistemajogo"_s)->isVisible());
        QCOMPARE(form.text(u"edt_sistemajogo"_s), u"Windows 7 / Vista / XP"_s);
        QCOMPARE(form.firstLine(u"mem_configuracaojogo"_s), u"SO *: Windows 7 / Vista / XP"_s);
        QCOMPARE(form.text(u"cbb_generojogo"_s), u"Ação"_s);
        QCOMPARE(form.text(u"edt_nomejogo"_s), u"Portal 2"_s);

        mainWindow()->findChild<QAction *>(u"mnu_desfazerpreenchimento"_s)->trigger();
        // The undo clears the radio, hides the memo again, and puts the genre combo back on
        // "Selecione...".
        QVERIFY(!m_app.find<QRadioButton>(u"rbt_jogopc"_s)->isChecked());
        QVERIFY(!m_app.find<QPlainTextEdit>(u"mem_configuracaojogo"_s)->isVisible());
        QCOMPARE(form.text(u"edt_nomejogo"_s), QString());
        QCOMPARE(form.text(u"cbb_generojogo"_s), u"Selecione..."_s);
        QVERIFY(m_app.messages.shown.isEmpty());
    }

    // A check that failed on the platform paints both radios; the fill that
    // checks "PC" takes the paint away at once, as leaving the radio would,
    // not when the member next moves the focus.
    void aFillClearsTheHighlightItSatisfies()
    {
        const std::unique_ptr<RecordedService> store = gameStore();
        showTab(u"tbs_jogospc"_s);
        const TabDef &games = *findTab(u"tbs_jogospc"_s);
        auto *pc = m_app.find<QRadioButton>(u"rbt_jogopc"_s);
        auto *console = m_app.find<QRadioButton>(u"rbt_jogoc"_s);
        {
            // The generate button, pressed on an incomplete form, opens a modal; the scoped closer
            // dismisses it. Both platform radios are painted afterwards.
            testsupport::ModalCloser closer;
            QTest::mouseClick(m_app.find<QPushButton>(games.generateButton), Qt::LeftButton);
        }
        QVERIFY(isHighlighted(pc));
        QVERIFY(isHighlighted(console));

        LookupWindow *window = openSearch(u"btn_buscarjogo"_s);
        QVERIFY(window);
        QVERIFY(search(window, u"portal"_s));
        takeFirstResult(window, accept);
        QVERIFY(pc->isChecked());
        // The paint is gone right after the fill, with no focus change in between.
        QVERIFY(!isHighlighted(pc));
        QVERIFY(!isHighlighted(console));
    }

    void failuresGetOneMessage_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message");
        QTest::newRow("no key") << u"no key"_s
                                << u"Nenhuma chave do TMDB informada. Informe a sua em Formulário > Chave do TMDB..."_s;
        QTest::newRow("key refused") << u"401"_s
                                     << u"O TMDB recusou a chave (erro 401). Confira a chave em Formulário > "
                                        "Chave do TMDB..."_s;
        QTest::newRow("nothing found") << u"empty"_s << u"Nada encontrado no TMDB para “Cidade de Deus”."_s;
    }

    void failuresGetOneMessage()
    {
        QFETCH(QString, failure);
        QFETCH(QString, message);
        // Each row sets up exactly one failure: no key in the environment, a 401 reply, or an
        // empty result list.
        if (failure == u"no key")
            qunsetenv("ROZEVUZ_TMDB_TOKEN");
        if (failure == u"401")
            m_tmdb->server.add(u"/3/search/movie"_s, jsonRoute(u"error_401.json"_s, 401));
        if (failure == u"empty")
            m_tmdb->server.add(u"/3/search/movie"_s, jsonRoute(u"search_empty.json"_s));
        showTab(u"tbs_filmes"_s);
        LookupWindow *window = openSearch(u"btn_buscarfilme"_s);
        QVERIFY(search(window, u"Cidade de Deus"_s));
        // Exactly one message box, with the same text echoed in the status line.
        QCOMPARE(m_app.messages.shown.size(), 1);
        QCOMPARE(m_app.messages.shown.first().text, message);
        QCOMPARE(window->findChild<QLabel *>(u"lbl_situacao"_s)->text(), message);
        // The window returns to its idle state after a failure: search enabled, progress hidden.
        QVERIFY(window->findChild<QPushButton *>(u"btn_buscar"_s)->isEnabled());
        QVERIFY(!window->findChild<QProgressBar *>(u"pbr_busca"_s)->isVisible());
    }

    void aSearchCanBeCancelled()
    {
        // The silent route never answers, so the search stays in flight until it is cancelled.
        m_tmdb->server.add(u"/3/search/movie"_s, {.silent = true});
        showTab(u"tbs_filmes"_s);
        LookupWindow *window = openSearch(u"btn_buscarfilme"_s);
        QTest::keyClicks(window->findChild<QLineEdit *>(u"edt_busca"_s), u"Cidade de Deus"_s);
        QTest::keyClick(window->findChild<QLineEdit *>(u"edt_busca"_s), Qt::Key_Return);
        // Waits until the request has reached the server, so the cancel hits a search that is
        // really pending.
        QTRY_COMPARE(m_tmdb->server.requests.size(), 1);
        // The window answers while the service does not.
        QVERIFY(window->findChild<QProgressBar *>(u"pbr_busca"_s)->isVisible());
        auto *cancel = window->findChild<QPushButton *>(u"btn_cancelarbusca"_s);
        QVERIFY(cancel->isEnabled());
        QTest::mouseClick(cancel, Qt::LeftButton);
        QCOMPARE(window->findChild<QLabel *>(u"lbl_situacao"_s)->text(), u"Busca cancelada."_s);
        QVERIFY(window->findChild<QPushButton *>(u"btn_buscar"_s)->isEnabled());
        // The 100 ms wait gives any late failure a chance to raise a message before the check that
        // none did.
        QTest::qWait(100);
        QVERIFY(m_app.messages.shown.isEmpty());
    }

    // Without a keyring, the key entered in the settings window serves the
    // session from memory, and the window says so; the key is not shown back.
    void keyWithoutAKeyringIsKeptForTheSession()
    {
        // Without the environment key, only the key typed into the key window can serve the search
        // below.
        qunsetenv("ROZEVUZ_TMDB_TOKEN");
        // In the key window the edit masks its input. After saving, the status says the key stays
        // in memory only, shows none of the key, and the edit is emptied.
        testsupport::ModalCloser closer([](QWidget *modal) {
            auto *edit = modal->findChild<QLineEdit *>(u"edt_chave"_s);
            QCOMPARE(edit->echoMode(), QLineEdit::Password);
            QTest::keyClicks(edit, u"0123456789ABCDEF0123456789abcdef"_s);
            QTest::mouseClick(modal->findChild<QPushButton *>(u"btn_salvarchave"_s), Qt::LeftButton);
            auto *situation = modal->findChild<QLabel *>(u"lbl_situacaochave"_s);
            QTRY_VERIFY(situation->text().contains(u"fica só na memória até o programa fechar"_s));
            QVERIFY(!situation->text().contains(u"0123456789"_s));
            QVERIFY(edit->text().isEmpty());
        });
        mainWindow()->findChild<QAction *>(u"mnu_chavetmdb"_s)->trigger();
        // The key window is the only modal shown.
        QCOMPARE(closer.seen, QStringList{u"frm_chave"_s});

        showTab(u"tbs_filmes"_s);
        LookupWindow *window = openSearch(u"btn_buscarfilme"_s);
        QVERIFY(search(window, u"Cidade de Deus"_s));
        QVERIFY(m_app.messages.shown.isEmpty());
        // The first request carries the typed key as api_key, with its mixed case kept.
        const QUrlQuery query(m_tmdb->server.requests.first().path.section(u'?', 1));
        QCOMPARE(query.queryItemValue(u"api_key"_s), u"0123456789ABCDEF0123456789abcdef"_s);
    }
};

QTEST_MAIN(TestLookupWindow)
#include "test_lookup_window.moc"
