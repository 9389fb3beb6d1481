// "Preparar compartilhamento..." in the real main window, offscreen: the
// Filmes tab in "Múltiplos" gets its ed2k links in the ed2k memo and its
// .torrent on disk, the undo takes the links back; a tab with no mode chosen
// gets its selector set; the button covers no control of any release tab.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "app_fixture.h"
#include "page_checks.h"
#include "core/share/share_loader.h"
#include "core/tabs/tabs.h"
#include "modal_closer.h"
#include "release_folder.h"
#include "services/share_window.h"

using namespace Qt::StringLiterals;
using namespace release_folder;

// init() opens the app and cleanup() closes it, so each test starts with newly opened windows.
class TestShareWindow : public QObject
{
    Q_OBJECT

    testsupport::AppFixture m_app;

    Tfrm_principal *mainWindow() { return m_app.windows->frm_principal; }

    // The tab's button pressed, and the window it shows.
    ShareWindow *openFrom(const QString &suffix)
    {
        // The button's name is btn_compartilhamento plus the tab's suffix; a tab without it gives
        // nullptr, and the caller's QVERIFY fails.
        auto *button = mainWindow()->findChild<QPushButton *>(u"btn_compartilhamento"_s + suffix);
        if (!button)
            return nullptr;
        button->click();
        // A window closed earlier can still be a child of the main window, so only a visible one
        // counts.
        for (ShareWindow *window : mainWindow()->findChildren<ShareWindow *>()) {
            if (window->isVisible())
                return window;
        }
        return nullptr;
    }

    // The tab's button pressed, the release chosen, "Preparar" pressed, and
    // the job waited for.
    ShareWindow *prepare(const QString &suffix, const QString &release)
    {
        ShareWindow *window = openFrom(suffix);
        if (!window)
            return nullptr;
        window->setReleasePath(release);
        // The spy is set before the click, so an idle signal sent early is not missed.
        QSignalSpy idle(window, &ShareWindow::idle);
        window->findChild<QPushButton *>(u"btn_preparar"_s)->click();
        // A job that never goes idle gives nullptr, which fails the caller's QVERIFY.
        if (!idle.wait(60000))
            return nullptr;
        return window;
    }

    QString memoText(const QString &name) { return m_app.find<QPlainTextEdit>(name)->toPlainText(); }

private slots:
    void initTestCase() { setModuleFileForTests(RunTimeModule::Torrent, QStringLiteral(ROZEVUZ_TORRENT_MODULE)); }
    void init() { QVERIFY(m_app.open()); }
    void cleanup() { m_app.close(); }

    void multipleModeGetsTheLinksAndTheTorrent()
    {
        const QString release = m_app.path(u"Filme.2024"_s);
        makeFile(release + u"/Filme.2024.mkv"_s, 30000000);
        makeFile(release + u"/Legendas/pt-BR.srt"_s, 40000);
        m_app.showTab(u"tbs_filmes"_s);
        // The mode is set on the tab before the window opens, and both output checkboxes are
        // clicked on.
        m_app.find<QComboBox>(u"cbb_compartfilme"_s)->setCurrentIndex(4);
        m_app.find<QCheckBox>(u"ckb_torfilme"_s)->click();
        m_app.find<QCheckBox>(u"ckb_ed2kfilme"_s)->click();

        ShareWindow *window = prepare(u"filme"_s, release);
        QVERIFY(window);
        // The window takes the tab's choices: both outputs are ticked.
        QVERIFY(window->findChild<QCheckBox *>(u"ckb_fazertorrent"_s)->isChecked());
        QVERIFY(window->findChild<QCheckBox *>(u"ckb_fazered2k"_s)->isChecked());
        // There is one link per file, in walk order: Filme.2024.mkv comes before
        // Legendas/pt-BR.srt.
        const QStringList links = memoText(u"mem_multed2kfilme"_s).split(u'\n');
        QCOMPARE(links.size(), 2);
        // Each link names the file alone and its size in bytes.
        QVERIFY(links.at(0).startsWith(u"ed2k://|file|Filme.2024.mkv|30000000|"_s));
        QVERIFY(links.at(1).startsWith(u"ed2k://|file|pt-BR.srt|40000|"_s));
        QVERIFY(m_app.find<QPlainTextEdit>(u"mem_multed2kfilme"_s)->isVisible());
        // The .torrent sits beside the release folder and is named after it.
        QVERIFY(QFileInfo(m_app.path(u"Filme.2024.torrent"_s)).size() > 0);
        QVERIFY(window->findChild<QLineEdit *>(u"edt_magnet"_s)->text().startsWith(u"magnet:?xt=urn:btih:"_s));
        // The tab's size field is filled from the release.
        QCOMPARE(m_app.find<QLineEdit>(u"edt_tamanhofilme"_s)->text(), u"30 MB"_s);
        // Screenshots of the window and of the tab are saved to look at.
        QVERIFY(testsupport::saveShot(window, u"compartilhamento"_s));
        QVERIFY(testsupport::saveShot(mainWindow(), u"compartilhamento-filmes"_s));

        // The window's undo clears the links and the size but keeps the mode set by hand before.
        window->findChild<QPushButton *>(u"btn_desfazer"_s)->click();
        QCOMPARE(memoText(u"mem_multed2kfilme"_s), QString());
        QCOMPARE(m_app.find<QLineEdit>(u"edt_tamanhofilme"_s)->text(), QString());
        QCOMPARE(m_app.find<QComboBox>(u"cbb_compartfilme"_s)->currentIndex(), 4);
    }

    void noModeChosenSetsTheSelector()
    {
        const QString release = m_app.path(u"Jogo"_s);
        makeFile(release + u"/Jogo.iso"_s, 5000000);
        m_app.showTab(u"tbs_jogospc"_s);
        // The folder comes from "Pasta...".
        m_app.find<QPushButton>(u"btn_compartilhamentojogo"_s)->click();
        auto *window = mainWindow()->findChild<ShareWindow *>();
        QVERIFY(window);
        m_app.files.answers = {release};
        window->findChild<QPushButton *>(u"btn_escolherpasta"_s)->click();
        // The chosen folder lands in the release field as given.
        QCOMPARE(window->findChild<QLineEdit *>(u"edt_lancamento"_s)->text(), release);
        QSignalSpy idle(window, &ShareWindow::idle);
        window->findChild<QPushButton *>(u"btn_preparar"_s)->click();
        QVERIFY(idle.wait(60000));
        // With no mode chosen before, preparing sets the selector to 4 and ticks both outputs.
        QCOMPARE(m_app.find<QComboBox>(u"cbb_compartjogo"_s)->currentIndex(), 4);
        QVERIFY(m_app.find<QCheckBox>(u"ckb_torjogo"_s)->isChecked());
        QVERIFY(m_app.find<QCheckBox>(u"ckb_ed2kjogo"_s)->isChecked());
        QVERIFY(memoText(u"mem_multed2kjogo"_s).startsWith(u"ed2k://|file|Jogo.iso|5000000|"_s));
        QVERIFY(QFileInfo::exists(m_app.path(u"Jogo.torrent"_s)));

        // The main window's undo takes it all back, the section hidden again.
        mainWindow()->findChild<QAction *>(u"mnu_desfazerpreenchimento"_s)->trigger();
        // -1 means no entry chosen, as before the preparation.
        QCOMPARE(m_app.find<QComboBox>(u"cbb_compartjogo"_s)->currentIndex(), -1);
        QVERIFY(!m_app.find<QCheckBox>(u"ckb_ed2kjogo"_s)->isChecked());
        QVERIFY(!m_app.find<QPlainTextEdit>(u"mem_multed2kjogo"_s)->isVisible());
    }

    void optionsAreRemembered()
    {
        const QString release = m_app.path(u"Album.flac"_s);
        makeFile(release, 2000000);
        m_app.showTab(u"tbs_musicas"_s);
        m_app.find<QPushButton>(u"btn_compartilhamentomusica"_s)->click();
        auto *window = mainWindow()->findChild<ShareWindow *>();
        QVERIFY(window);
        window->findChild<QPlainTextEdit *>(u"mem_rastreadores"_s)->setPlainText(u"http://127.0.0.1:1/a\nhttp://127.0.0.1:2/b"_s);
        window->findChild<QCheckBox *>(u"ckb_privado"_s)->setChecked(true);
        window->findChild<QLineEdit *>(u"edt_fonte"_s)->setText(u"KLV"_s);
        // Index 2 of the pieces box is saved as partes=512.
        window->findChild<QComboBox *>(u"cbb_partes"_s)->setCurrentIndex(2);
        window->setReleasePath(release);
        QSignalSpy idle(window, &ShareWindow::idle);
        window->findChild<QPushButton *>(u"btn_preparar"_s)->click();
        QVERIFY(idle.wait(60000));
        QFile config(m_app.path(u"config.ini"_s));
        QVERIFY(config.open(QIODevice::ReadOnly));
        const QByteArray ini = config.readAll();
        // In the ini the two trackers are saved on one line, a space apart.
        QVERIFY2(ini.contains("[torrent]") && ini.contains("rastreadores=http://127.0.0.1:1/a http://127.0.0.1:2/b")
                     && ini.contains("privado=sim") && ini.contains("fonte=KLV") && ini.contains("partes=512"),
                 ini.constData());
        // A new window starts from them.
        m_app.close();
        QVERIFY(m_app.open());
        m_app.showTab(u"tbs_musicas"_s);
        m_app.find<QPushButton>(u"btn_compartilhamentomusica"_s)->click();
        window = mainWindow()->findChild<ShareWindow *>();
        // The memo gets the trackers back one per line from the spaced ini value.
        QCOMPARE(window->findChild<QPlainTextEdit *>(u"mem_rastreadores"_s)->toPlainText(),
                 u"http://127.0.0.1:1/a\nhttp://127.0.0.1:2/b"_s);
        QVERIFY(window->findChild<QCheckBox *>(u"ckb_privado"_s)->isChecked());
        QCOMPARE(window->findChild<QComboBox *>(u"cbb_partes"_s)->currentIndex(), 2);
    }

    // The folder "Ler arquivos..." read on Filmes is where the tab's sharing
    // window starts; another tab's window starts empty.
    void startsFromTheReleaseTheTabRead()
    {
        const QString release = m_app.path(u"Filme.Lido.2023.DVDRip.XviD-KLV"_s);
        makeFile(release + u"/filme.lido.avi"_s, 2000000);
        m_app.showTab(u"tbs_filmes"_s);
        m_app.files.answers = {release};
        bool offered = false;
        // Any modal shown during the read is handed here; only the fill offer has
        // btn_cancelarpreencher, and it is cancelled, so nothing is filled.
        testsupport::ModalCloser closer([&](QWidget *modal) {
            if (auto *cancel = modal->findChild<QPushButton *>(u"btn_cancelarpreencher"_s)) {
                offered = true;
                QTest::mouseClick(cancel, Qt::LeftButton);
            }
        });
        m_app.find<QAction>(u"mnu_lerpastafilmes"_s)->trigger();
        // The read ends either with the offer or with a message, and the test waits for one of
        // them.
        QTRY_VERIFY_WITH_TIMEOUT(offered || !m_app.messages.shown.isEmpty(), 60000);

        ShareWindow *window = openFrom(u"filme"_s);
        QVERIFY(window);
        // The field is compared with the release's canonical path.
        QCOMPARE(window->findChild<QLineEdit *>(u"edt_lancamento"_s)->text(), QFileInfo(release).canonicalFilePath());
        window->close();
        m_app.showTab(u"tbs_seriados"_s);
        // The Seriados tab's button gives another window, with no release from the Filmes read.
        ShareWindow *other = openFrom(u"seriado"_s);
        QVERIFY(other && other != window);
        QCOMPARE(other->findChild<QLineEdit *>(u"edt_lancamento"_s)->text(), QString());
    }

    // After the captures' item; only the release items, added later, follow it.
    void menuItemComesAfterTheCaptures()
    {
        const QStringList names = m_app.menuItemNames(u"mnu_formulario"_s);
        // The two names right after mnu_capturas must be "-" and then the sharing item.
        QCOMPARE(names.mid(names.indexOf(u"mnu_capturas"_s) + 1, 2), (QStringList{u"-"_s, u"mnu_compartilhamento"_s}));
        QCOMPARE(m_app.find<QAction>(u"mnu_compartilhamento"_s)->text(), u"Preparar compartilhamento..."_s);
    }

    // Every release tab has the button, and in every sharing mode (none
    // chosen too) no control stands under it: the shown ones, and the hidden
    // ones that another mode shows.
    void buttonCoversNothingOnAnyReleaseTab_data()
    {
        QTest::addColumn<QString>("sheet");
        // There is one row per content tab that has sharing, named after its sheet.
        for (const TabDef *tab : contentTabs()) {
            if (tab->sharing)
                QTest::newRow(qPrintable(tab->sheetName)) << tab->sheetName;
        }
    }
    void buttonCoversNothingOnAnyReleaseTab()
    {
        QFETCH(QString, sheet);
        const TabDef *tab = findTab(sheet);
        QWidget *page = m_app.showTab(sheet);
        auto *button = page->findChild<QPushButton *>(u"btn_compartilhamento"_s + tab->sharing->suffix);
        QVERIFY(button);
        // The button must lie wholly inside the page.
        QVERIFY(page->rect().contains(button->geometry()));
        auto *selector = page->findChild<QComboBox *>(tab->sharing->selector());
        QVERIFY(selector);
        // The loop runs from -1, no mode, through each mode the selector holds.
        for (int mode = -1; mode < selector->count(); ++mode) {
            selector->setCurrentIndex(mode);
            QVERIFY(button->isVisible());
            // One screenshot is taken per mode, numbered from zero for no mode.
            QVERIFY(testsupport::saveShot(mainWindow(), u"compartilhar-modo%1"_s.arg(mode + 1)));
            // Only direct children are checked, because their geometry is in the page's
            // coordinates like the button's; hidden ones are checked too, since findChildren
            // returns them.
            for (QWidget *other : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                QVERIFY2(other == button || !other->geometry().intersects(button->geometry()),
                         qPrintable(u"mode %1 covers "_s.arg(mode) + other->objectName()));
        }
    }
};

// Widgets need a full application.
QTEST_MAIN(TestShareWindow)
#include "test_share_window.moc"
