// The main window as a member meets it: its tabs, its menu and where each
// item leads, "Último Post", and every tab fitting the fixed window.
#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "app/app_windows.h"
#include "codes/codigos.h"
#include "ui/effects.h"
#include "core/post/forum.h"
#include "app/gerador.h"
#include "core/tabs/tabs.h"
#include "modal_closer.h"
#include "web/navegador.h"
#include "app_fixture.h"
#include "test_support.h"

using namespace Qt::StringLiterals;

// Each test function gets a window freshly opened by init and closed by cleanup. Menu items are
// reached by object name through action.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void fixedWindowWithTitle();
    void menuBarStaysOnASmallScreen();
    void opensOnTheGeralTab();
    void tabs_data();
    void tabs();
    void menu();
    void forumLinks_data();
    void forumLinks();
    void lastPostWithoutFile();
    void lastPostReadsTheWorkingDirectory();
    void otherWindows_data();
    void otherWindows();
    void uploadLeavesTheMainWindowUsable();
    void everyTabFitsTheWindow();
    void contentTabsAreMadeWhenFirstShown();

private:
    // Returns null when no action under the menu bar has this name.
    QAction *action(const QString &name) const;

    testsupport::AppFixture m_app;
};

void TestMainWindow::init()
{
    QVERIFY(m_app.open());
}

void TestMainWindow::cleanup()
{
    m_app.close();
}

QAction *TestMainWindow::action(const QString &name) const
{
    // findChild searches every descendant of the menu bar by default, not only its direct
    // children.
    return m_app.windows->frm_principal->menuBar()->findChild<QAction *>(name);
}

void TestMainWindow::fixedWindowWithTitle()
{
    Tfrm_principal *w = m_app.windows->frm_principal;
    QCOMPARE(w->windowTitle(), u"Rozevuz id Arurora - Kalvora"_s);
    // Equal minimum and maximum sizes keep the window from being resized.
    QCOMPARE(w->minimumSize(), w->maximumSize());
    QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    // On this small screen the tab bar stands outside the scrolled tabs,
    // whose pages keep their size (test_screen_fit_large: the whole 844 x 614).
    QCOMPARE(w->findChild<QTabWidget *>(u"pgc_principal"_s)->currentWidget()->size(), QSize(840, 586));
}

// The offscreen screen is 800 pixels wide, narrower than the tabs: the
// window fits the free area (the tabs scroll), its menu bar on the screen.
void TestMainWindow::menuBarStaysOnASmallScreen()
{
    Tfrm_principal *w = m_app.windows->frm_principal;
    const QRect available = w->screen()->availableGeometry();
    // frameGeometry includes the title bar, so the whole window frame must lie inside the free
    // area.
    QVERIFY(available.contains(w->frameGeometry()));
    // Every menu of the bar can be reached: "Arquivo" to "Ajuda".
    QMenuBar *bar = w->menuBar();
    QCOMPARE(bar->actions().size(), 6); // the five menus of the window, then "Formulário"
    for (QAction *menu : bar->actions()) {
        // actionGeometry is in the bar's own coordinates. It is moved to global coordinates before
        // being compared with the screen's area.
        const QRect place = bar->actionGeometry(menu).translated(bar->mapToGlobal(QPoint(0, 0)));
        QVERIFY2(available.contains(place), qPrintable(menu->text()));
    }
}

void TestMainWindow::opensOnTheGeralTab()
{
    // The windows are rebuilt so the start-up tab choice is tested on a window that has never been
    // shown.
    m_app.windows.reset();
    m_app.windows = std::make_unique<AppWindows>();
    auto *tabs = m_app.windows->frm_principal->findChild<QTabWidget *>(u"pgc_principal"_s);
    // A content tab is chosen before showing, so the check below shows that show itself returns to
    // Geral.
    tabs->setCurrentIndex(findTab(u"TabSheet1"_s)->index);
    m_app.windows->frm_principal->show();
    // Geral is index 0, as tabs_data lays out. The check therefore proves that showing the window
    // selects Geral regardless of the earlier choice.
    QCOMPARE(tabs->currentIndex(), 0);
}

// Geral, then the registry's sheets in its order.
void TestMainWindow::tabs_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("caption");
    QTest::newRow("tbs_geral") << 0 << u"tbs_geral"_s << u"Geral"_s;
    // Content sheets start at index 1, after Geral. For example, the registry's first entry is
    // expected at tab index 1.
    for (qsizetype i = 0; i < contentSheets().size(); ++i) {
        const SheetEntry &entry = contentSheets().at(i);
        QTest::newRow(qPrintable(entry.sheetName)) << int(i + 1) << entry.sheetName << entry.caption;
    }
}

void TestMainWindow::tabs()
{
    QFETCH(int, index);
    QFETCH(QString, sheet);
    QFETCH(QString, caption);
    auto *tabs = m_app.windows->frm_principal->findChild<QTabWidget *>(u"pgc_principal"_s);
    // One tab per content sheet, plus Geral.
    QCOMPARE(tabs->count(), contentSheets().size() + 1);
    QCOMPARE(tabs->widget(index)->objectName(), sheet);
    QCOMPARE(tabs->tabText(index), caption);
}

void TestMainWindow::menu()
{
    // Separators read "-" and other items read "name=text". Renaming an item or changing its
    // caption therefore fails the comparison.
    const auto captions = [](const QList<QAction *> &actions) {
        QStringList list;
        for (const QAction *a : actions)
            list.append(a->isSeparator() ? u"-"_s : a->objectName() + u'=' + a->text());
        return list;
    };
    QMenuBar *bar = m_app.windows->frm_principal->menuBar();
    QCOMPARE(bar->objectName(), u"mnu_principal"_s);
    // The saved-forms menu stands after these, so none of them moves.
    QCOMPARE(captions(bar->actions()),
             QStringList({u"mnu_arquivo=Arquivo"_s, u"mnu_kalvora=Kalvora"_s, u"mnu_pesquisar=Pesquisar"_s,
                          u"Upload1=Upload"_s, u"mnu_ajuda=Ajuda"_s, u"mnu_formulario=Formulário"_s}));
    QCOMPARE(captions(bar->actions().at(0)->menu()->actions()),
             QStringList({u"mnu_ultimopost=Último Post"_s, u"mnu_sair=Sair"_s}));
    QCOMPARE(captions(bar->actions().at(1)->menu()->actions()),
             QStringList({u"mnu_kalportal=Kalvora"_s, u"-"_s, u"mnu_kalgeral=1 - Geral"_s,
                          u"mnu_kalfilmesr=2 - Filmes"_s, u"mnu_kalprogramas=3 - Programas"_s,
                          u"mnu_kaljogos=4 - Jogos"_s, u"mnu_kalmusicas=5 - Músicas"_s,
                          u"mnu_kalseriados=6 - Seriados"_s, u"mnu_kaldesenhos=7 - Desenhos"_s,
                          u"mnu_kaldiversos=8 - Diversos"_s, u"mnu_kalmoderacao=9 - Moderação"_s,
                          u"mnu_kalgrupos=10 - Grupos"_s, u"N11reaVIP1=11 - Área VIP"_s}));
    // The manual comes after the help menu's own items.
    QCOMPARE(captions(bar->actions().at(4)->menu()->actions()),
             QStringList({u"mnu_ajuda1=Ajuda"_s, u"mnu_sobre=Sobre"_s, u"mnu_manual=Manual"_s}));
    // The placed menus' items carry no shortcut; the saved-forms menu has Ctrl+O and Ctrl+S.
    for (QAction *a : bar->findChildren<QAction *>()) {
        // Only actions whose parent is the saved-forms menu may carry a shortcut. Every other
        // action under the bar must have an empty one.
        if (a->parent()->objectName() != u"mnu_formulario")
            QVERIFY2(a->shortcut().isEmpty(), qPrintable(a->objectName()));
    }
}

void TestMainWindow::forumLinks_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("path");
    // The portal row's path is empty, so its expected address is the forum's base address alone.
    QTest::newRow("portal") << u"mnu_kalportal"_s << QString();
    const char *rows[][2] = {{"mnu_kalgeral", "256"},    {"mnu_kalfilmesr", "32"},   {"mnu_kalprogramas", "40"},
                             {"mnu_kaljogos", "36"},     {"mnu_kalmusicas", "62"},   {"mnu_kalseriados", "52"},
                             {"mnu_kaldesenhos", "91"},  {"mnu_kaldiversos", "80"},  {"mnu_kalmoderacao", "251"},
                             {"mnu_kalgrupos", "109"},   {"N11reaVIP1", "283"}};
    for (const auto &row : rows)
        QTest::newRow(row[0]) << QString::fromUtf8(row[0]) << u"/index.php?showforum="_s + QString::fromUtf8(row[1]);
    QTest::newRow("help") << u"mnu_ajuda1"_s << u"/index.php?act=Help"_s;
}

void TestMainWindow::forumLinks()
{
    QFETCH(QString, item);
    QFETCH(QString, path);
    action(item)->trigger();
    // Exactly one address must be opened, through the fixture's recorder, and the built-in
    // navigator must stay hidden.
    QCOMPARE(m_app.urls.opened, QList<QUrl>{QUrl(forum::baseAddress.toString() + path)});
    QVERIFY(!m_app.windows->frm_navegador->isVisible());
}

void TestMainWindow::lastPostWithoutFile()
{
    // The closer records and closes any modal window that opens. An empty list at the end shows
    // the warning went through the fixture's message recorder rather than a real dialog.
    testsupport::ModalCloser closer;
    action(u"mnu_ultimopost"_s)->trigger();
    QCOMPARE(m_app.messages.shown.size(), 1);
    QCOMPARE(m_app.messages.shown.first().icon, MessageIcon::Warning);
    QCOMPARE(m_app.messages.shown.first().caption, u"Aviso"_s);
    QCOMPARE(m_app.messages.shown.first().text, u"Arquivo Inexistente!"_s);
    QVERIFY(closer.seen.isEmpty());
}

void TestMainWindow::lastPostReadsTheWorkingDirectory()
{
    // The working directory is not the executable's: the post written there is found.
    QVERIFY(QDir(m_app.dir.path()) != QDir(QCoreApplication::applicationDirPath()));
    // The file is written with "\r\n". The shown text is expected with a single "\n", so the line
    // ending changes on the way to the memo.
    QVERIFY(testsupport::writeBytes(m_app.dir.filePath(u"tempcod.txt"_s), "[b]\xfaltimo[/b]\r\n"_ba));
    QString shown;
    // The callback reads the memo while the modal codes window is still open.
    testsupport::ModalCloser closer([&shown](QWidget *modal) {
        shown = modal->findChild<QPlainTextEdit *>(u"mem_codigos"_s)->toPlainText();
    });
    action(u"mnu_ultimopost"_s)->trigger();
    // Exactly one modal window opens, and it is the codes window.
    QCOMPARE(closer.seen, QStringList{u"frm_codigos"_s});
    QCOMPARE(shown, u"[b]último[/b]\n"_s);
    QVERIFY(m_app.messages.shown.isEmpty());
}

void TestMainWindow::otherWindows_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("title");
    QTest::newRow("search") << u"mnu_pesquisar"_s << u"frm_pesquisar"_s << u"Pesquisar no fórum..."_s;
    QTest::newRow("about") << u"mnu_sobre"_s << u"frm_sobre"_s << u"Sobre"_s;
}

void TestMainWindow::otherWindows()
{
    QFETCH(QString, item);
    QFETCH(QString, window);
    QFETCH(QString, title);
    QString seenTitle;
    // The title is captured while the modal is open, before the closer closes it.
    testsupport::ModalCloser closer([&seenTitle](QWidget *modal) { seenTitle = modal->windowTitle(); });
    action(item)->trigger();
    QCOMPARE(closer.seen, QStringList{window});
    QCOMPARE(seenTitle, title);
}

void TestMainWindow::uploadLeavesTheMainWindowUsable()
{
    action(u"Upload1"_s)->trigger();
    // Upload shows the built-in navigator without making it modal, so the main window keeps taking
    // input. No address goes out through the fixture's recorder.
    QVERIFY(m_app.windows->frm_navegador->isVisible());
    QCOMPARE(m_app.windows->frm_navegador->windowTitle(), u"Navegador"_s);
    QVERIFY(!m_app.windows->frm_navegador->isModal());
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(m_app.urls.opened.isEmpty());
}

// Nothing on any tab sticks out of the page, is cut short, or covers another
// control that shows with it.
void TestMainWindow::everyTabFitsTheWindow()
{
    auto *tabs = m_app.windows->frm_principal->findChild<QTabWidget *>(u"pgc_principal"_s);
    for (int i = 0; i < tabs->count(); ++i) {
        // Making each tab current builds its page's controls, as contentTabsAreMadeWhenFirstShown
        // shows.
        tabs->setCurrentIndex(i);
        QWidget *page = tabs->widget(i);
        QList<QWidget *> shown;
        for (QWidget *child : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            const QString where = page->objectName() + u'/' + child->objectName();
            QVERIFY2(page->rect().contains(child->geometry()), qPrintable(where + u" sticks out"_s));
            const auto *label = qobject_cast<QLabel *>(child);
            // Labels that show a pixmap are skipped. Wrapped labels may need up to 2 pixels more
            // than their height. Unwrapped labels must fit their size hint's width exactly, with
            // the same 2-pixel height slack.
            if (label && label->pixmap().isNull()) {
                const bool fits = label->wordWrap()
                    ? label->heightForWidth(label->width()) <= label->height() + 2
                    : label->sizeHint().width() <= label->width() && label->sizeHint().height() <= label->height() + 2;
                QVERIFY2(fits, qPrintable(where + u" is cut short"_s));
            }
            if (const auto *button = qobject_cast<QAbstractButton *>(child)) {
                // TextShowMnemonic keeps an "&" from counting as a character. The 8 extra pixels
                // leave room for the button's margins.
                const QSize text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
                QVERIFY2(text.width() + 8 <= button->width() && text.height() <= button->height(),
                         qPrintable(where + u" is cut short"_s));
            }
            // isHidden is true only for controls hidden on their own. This keeps a control counted
            // as shown even when an ancestor is hidden.
            if (!child->isHidden())
                shown.append(child);
        }
        // Every pair of shown controls is compared once. For example, 20 controls make 190 pairs.
        for (qsizetype a = 0; a < shown.size(); ++a) {
            for (qsizetype b = a + 1; b < shown.size(); ++b) {
                QVERIFY2(!shown[a]->geometry().intersects(shown[b]->geometry()),
                         qPrintable(page->objectName() + u": "_s + shown[a]->objectName() + u" covers "_s
                                    + shown[b]->objectName()));
            }
        }
    }
}

// Start-up pays only for the Geral tab; a tab's controls exist once it shows.
void TestMainWindow::contentTabsAreMadeWhenFirstShown()
{
    Tfrm_principal *w = m_app.windows->frm_principal;
    QVERIFY(w->findChild<QLineEdit *>(u"edt_nick"_s));
    // At start-up only the Geral tab's controls exist: its nick edit is found, but TabSheet1's
    // title edit is not.
    QVERIFY(!w->findChild<QLineEdit *>(u"edt_nomenot"_s));
    w->findChild<QTabWidget *>(u"pgc_principal"_s)->setCurrentIndex(findTab(u"TabSheet1"_s)->index);
    auto *title = w->findChild<QLineEdit *>(u"edt_nomenot"_s);
    QVERIFY(title);
    QVERIFY(title->isVisible());
    // Building all tabs after one was already built must not make a second copy of its controls,
    // so exactly one title edit remains.
    w->buildAllTabs();
    QCOMPARE(w->findChildren<QLineEdit *>(u"edt_nomenot"_s).size(), 1);
}

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
