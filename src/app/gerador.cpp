/*
 * Builds the main window, which has a menu bar of file, forum, search, upload and help entries
 * followed by the form menu, and a tab widget whose Geral tab is made at once while each content
 * tab's controls are made only when that tab first becomes current. Building a content tab runs
 * populateTabPage, wireTab and the button adders in turn. They all share m_form, whose name
 * lookups are rooted at the tab widget. Generating a topic composes into m_buffer, publishes it
 * and then opens the codes window. On the first show the window is fitted to its screen, with the
 * pages wrapped in a scroll area when the screen is too small, and the Geral settings are loaded.
 */
#include "app/gerador.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/app_windows.h"
#include "app/menu_items.h"
#include "codes/codigos.h"
#include "core/commands/command_line.h"
#include "ui/colors.h"
#include "ui/effects.h"
#include "core/post/forum.h"
#include "ui/forum_link.h"
#include "core/post/generation.h"
#include "web/navegador.h"
#include "web/pesquisar.h"
#include "core/post/publish.h"
#include "core/files/settings.h"
#include "app/sharp_decorations.h"
#include "web/sobre.h"
#include "app/tab_page.h"
#include "core/tabs/tabs.h"
#include "ui/focus_exit.h"
#include "ui/typed_combo.h"
#include "ui/window_placement.h"

namespace {

using namespace Qt::StringLiterals;

// One forum-section menu entry: the action's object name, its caption and the path handed to
// forum::open.
struct ForumLink
{
    QString name;
    QString caption;
    QString path;
};

// Kalvora menu: the forum's sections, opened in the default browser.
const QList<ForumLink> &forumSections()
{
    // A function-local static, built on the first call and shared by every later call; each path
    // goes to forum::open unchanged.
    static const QList<ForumLink> list = {
        {u"mnu_kalgeral"_s, u"1 - Geral"_s, u"/index.php?showforum=256"_s},
        {u"mnu_kalfilmesr"_s, u"2 - Filmes"_s, u"/index.php?showforum=32"_s},
        {u"mnu_kalprogramas"_s, u"3 - Programas"_s, u"/index.php?showforum=40"_s},
        {u"mnu_kaljogos"_s, u"4 - Jogos"_s, u"/index.php?showforum=36"_s},
        {u"mnu_kalmusicas"_s, u"5 - Músicas"_s, u"/index.php?showforum=62"_s},
        {u"mnu_kalseriados"_s, u"6 - Seriados"_s, u"/index.php?showforum=52"_s},
        {u"mnu_kaldesenhos"_s, u"7 - Desenhos"_s, u"/index.php?showforum=91"_s},
        {u"mnu_kaldiversos"_s, u"8 - Diversos"_s, u"/index.php?showforum=80"_s},
        {u"mnu_kalmoderacao"_s, u"9 - Moderação"_s, u"/index.php?showforum=251"_s},
        {u"mnu_kalgrupos"_s, u"10 - Grupos"_s, u"/index.php?showforum=109"_s},
        {u"N11reaVIP1"_s, u"11 - Área VIP"_s, u"/index.php?showforum=283"_s},
    };
    return list;
}

// Gives the menu and its menu action the same object name, so either one can be found by that
// name.
QMenu *addMenu(QMenuBar *bar, const QString &name, const QString &caption)
{
    QMenu *menu = bar->addMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    return menu;
}

} // namespace

// The flags leave out the maximize button, and the fixed size set below keeps the window from
// being resized.
Tfrm_principal::Tfrm_principal(QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(u"frm_principal"_s);
    setWindowTitle(applicationTitle());
    buildMenu();
    buildTabs();
    // sizeHint is read after the menu bar and the tab widget's fixed 844x614 size are in place, so
    // the window is fixed to exactly what they need.
    setFixedSize(sizeHint());
}

void Tfrm_principal::buildMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(u"mnu_principal"_s);

    QMenu *arquivo = addMenu(bar, u"mnu_arquivo"_s, u"Arquivo"_s);
    addNamedAction(arquivo, u"mnu_ultimopost"_s, u"Último Post"_s, this, &Tfrm_principal::mnu_ultimopostClick);
    addNamedAction(arquivo, u"mnu_sair"_s, u"Sair"_s, this, &Tfrm_principal::sairClick);

    QMenu *kalvora = addMenu(bar, u"mnu_kalvora"_s, u"Kalvora"_s);
    // The portal item passes an empty path.
    addNamedAction(kalvora, u"mnu_kalportal"_s, u"Kalvora"_s, this, [] { forum::open(u""); });
    kalvora->addSeparator()->setObjectName(u"N1"_s);
    // The init-capture copies each path into its own lambda, so an action keeps its path
    // independently of the list entry.
    for (const ForumLink &link : forumSections())
        addNamedAction(kalvora, link.name, link.caption, this, [path = link.path] { forum::open(path); });

    // Pesquisar and Upload are actions placed directly on the bar, with no drop-down menu under
    // them.
    QAction *pesquisar = bar->addAction(u"Pesquisar"_s);
    pesquisar->setObjectName(u"mnu_pesquisar"_s);
    connect(pesquisar, &QAction::triggered, this, &Tfrm_principal::mnu_pesquisarClick);
    QAction *upload = bar->addAction(u"Upload"_s);
    upload->setObjectName(u"Upload1"_s);
    connect(upload, &QAction::triggered, this, &Tfrm_principal::Upload1Click);

    QMenu *ajuda = addMenu(bar, u"mnu_ajuda"_s, u"Ajuda"_s);
    addNamedAction(ajuda, u"mnu_ajuda1"_s, u"Ajuda"_s, this, [] { forum::open(u"/index.php?act=Help"); });
    addNamedAction(ajuda, u"mnu_sobre"_s, u"Sobre"_s, this, &Tfrm_principal::mnu_sobreClick);
    addManualItem(ajuda);

    // The form menu is added last, to the right of Ajuda.
    buildFormMenu(bar);
}

void Tfrm_principal::buildTabs()
{
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(u"pgc_principal"_s);
    m_tabs->setFixedSize(844, 614);
    setCentralWidget(m_tabs);
    // The form's names are looked up on the tabs alone, never in the other windows.
    m_form.setRoot(m_tabs);
    QWidget *geral = buildGeralTab();
    geral->setObjectName(u"tbs_geral"_s);
    m_tabs->addTab(geral, u"Geral"_s);
    // Each content sheet gets an empty page now. Only sheets that have a TabDef are recorded in
    // m_unbuiltTabs, keyed by their tab index, for buildTab to fill later.
    for (const SheetEntry &sheet : contentSheets()) {
        auto *page = new QWidget(m_tabs);
        page->setObjectName(sheet.sheetName);
        const int index = m_tabs->addTab(page, sheet.caption);
        // A sheet without a TabDef keeps its empty page for good.
        if (sheet.tab)
            m_unbuiltTabs.insert(index, sheet.tab);
    }
    // buildTab runs on every tab change but does work only once per index, because it removes the
    // entry it builds.
    connect(m_tabs, &QTabWidget::currentChanged, this, &Tfrm_principal::buildTab);
}

void Tfrm_principal::buildTab(int index)
{
    // take removes the entry, so a second call for the same index gets null and returns. The Geral
    // tab at index 0 and sheets without a TabDef also get null here.
    const TabDef *tab = m_unbuiltTabs.take(index);
    if (!tab)
        return;
    QWidget *page = m_tabs->widget(index);
    // The order matters: the page's controls must exist before wireTab and the button adders look
    // them up by name.
    populateTabPage(*tab, page);
    wireTab(*tab, page);
    m_videoInfo.connectButtons(page, m_form);
    // Records the tab's form as it stands right after building, which clearTab does again after a
    // reset.
    markFormKept(*tab);
    addLookupButton(*tab, page);
    addCapturesButton(*tab, page);
    addReleaseButton(*tab, page);
    addShareButton(*tab, page);
    // Last, so that every button placed above joins the row's order.
    orderAddedButtonsByPosition(*tab, page);
}

void Tfrm_principal::buildAllTabs()
{
    // The keys are copied first because buildTab removes entries from m_unbuiltTabs while the loop
    // runs.
    const QList<int> indexes = m_unbuiltTabs.keys();
    for (int index : indexes)
        buildTab(index);
}

// Lays out the Geral tab with absolute geometries: the logo, two enlarged bold headings, a
// picture, the general fields and Atualizar. Tab order is then chained through the fields and the
// button.
QWidget *Tfrm_principal::buildGeralTab()
{
    auto *page = new QWidget(m_tabs);
    auto *logo = new QLabel(page);
    logo->setObjectName(u"img_logo"_s);
    // The window's device pixel ratio is passed along, so the picture is made for the screen's
    // density.
    logo->setPixmap(sharpDecoration(u"logo"_s, devicePixelRatioF()));
    logo->setGeometry(10, 8, 816, 130);
    logo->setAlignment(Qt::AlignCenter);

    auto *bemvindo = new QLabel(u"Bem-Vindo ao Rozevuz id Arurora do Kalvora"_s, page);
    bemvindo->setObjectName(u"lbl_bemvindo"_s);
    auto *escolha = new QLabel(u"Escolha uma opção nas abas superiores"_s, page);
    escolha->setObjectName(u"lbl_escolhaopcao"_s);
    for (QLabel *label : {bemvindo, escolha}) {
        QFont font = label->font();
        // Scaled from the label's current size: for example, a 9-point font becomes 14.4 points.
        font.setPointSizeF(font.pointSizeF() * 1.6);
        font.setBold(true);
        label->setFont(font);
        label->setAlignment(Qt::AlignCenter);
    }
    bemvindo->setGeometry(10, 150, 816, 34);
    escolha->setGeometry(10, 188, 816, 30);

    auto *fundo = new QLabel(page);
    fundo->setObjectName(u"img_fundo"_s);
    fundo->setPixmap(sharpDecoration(u"fundo"_s, devicePixelRatioF()));
    fundo->setGeometry(30, 240, 400, 290);
    fundo->setAlignment(Qt::AlignCenter);

    // The list placeFields returns becomes the Tab order below, in that same sequence.
    QList<QWidget *> order = placeFields(generalFields(), page);
    auto *atualizar = new QPushButton(u"Atualizar"_s, page);
    atualizar->setObjectName(u"btn_atualizar"_s);
    atualizar->setToolTip(u"Atualizar os dados"_s);
    atualizar->setGeometry(690, 470, 110, 28);
    // Wired before the button joins the list, so only the fields get the Enter connection, not the
    // button itself.
    wireSettings(page, order, atualizar);
    order.append(atualizar);
    // Starting at 1 links each widget to the one before it: three widgets give two setTabOrder
    // calls, and one widget or none sets no order.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
    return page;
}

// Finds edt_nick and lbl_nick on the page by name, so placeFields must already have made both.
void Tfrm_principal::wireSettings(QWidget *page, const QList<QWidget *> &fields, QPushButton *atualizar)
{
    // Enter on the focused button presses it, as on a dialog.
    atualizar->setAutoDefault(true);
    connect(atualizar, &QPushButton::clicked, this, &Tfrm_principal::btn_atualizarClick);
    // The tab's default button: Enter in its edits saves, and only there.
    for (QWidget *field : fields) {
        // Only line edits are connected; other field kinds, such as combo boxes, are passed over.
        if (auto *edit = qobject_cast<QLineEdit *>(field))
            connect(edit, &QLineEdit::returnPressed, atualizar, &QPushButton::click);
    }
    m_nick = page->findChild<QLineEdit *>(u"edt_nick"_s);
    m_nickLabel = page->findChild<QLabel *>(u"lbl_nick"_s);
    // Leaving the nick field clears the red marks that a refused save put on it.
    onFocusExit(m_nick, [this] { edt_nickExit(); });
}

void Tfrm_principal::wireTab(const TabDef &tab, QWidget *page)
{
    // The buttons are found by the names in the TabDef. The lambdas hold tab by reference, so each
    // TabDef must outlive this window.
    connect(page->findChild<QPushButton *>(tab.generateButton), &QPushButton::clicked, this,
            [this, &tab] { generateTopic(tab); });
    connect(page->findChild<QPushButton *>(tab.clearButton), &QPushButton::clicked, this,
            [this, &tab] { clearTab(tab); });
    // Every field that names an upload button shares the same handler, which opens the browser's
    // image upload.
    for (const FieldDef &field : tab.fields) {
        if (!field.uploadButton.isEmpty()) {
            connect(page->findChild<QPushButton *>(field.uploadButton), &QPushButton::clicked, this,
                    &Tfrm_principal::btn_uppfilmeClick);
        }
    }
    wireReactions(tab, page, m_form);
    // Any input change on the page is reported together with its tab.
    watchInputs(tab, page, [this, &tab] { noteFormChanged(tab); });
}

void Tfrm_principal::generateTopic(const TabDef &tab)
{
    // A non-empty result from composeTopic stops here, before anything is published; only an empty
    // result goes on.
    if (!composeTopic(tab, m_form, m_buffer).isEmpty())
        return;
    // A non-empty result from publishTopic is shown as an error. In that case the form is neither
    // remembered nor is the codes window opened.
    const QString error = publishTopic(m_buffer);
    if (!error.isEmpty()) {
        showErrorBox(error);
        return;
    }
    // Reached only after a successful publish; the codes window then opens modally.
    rememberForm(tab);
    m_windows->frm_codigos->exec();
}

void Tfrm_principal::clearTab(const TabDef &tab)
{
    resetTab(tab, m_form);
    // The cleared form is recorded as kept, as it is after building.
    markFormKept(tab);
}

void Tfrm_principal::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Fitting and placing happen on the first show only; later shows just pass through to
    // QMainWindow.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // Falls back to the primary screen while the window has none. With no screen at all, fitting
    // and placing are skipped, but the settings still load.
    if (QScreen *where = screen() ? screen() : QGuiApplication::primaryScreen()) {
        fitScreen(where->availableGeometry());
        // Placed by the frame size, which is read after fitScreen may have shrunk the window.
        move(placeWindow(where->availableGeometry(), frameGeometry().size()));
    }
    FormShow();
}

// On a screen smaller than the window, the page scrolls inside a window that
// fits, so that every control can be reached, while the menu and the tab bar
// stay where they are; on a larger one nothing changes.
void Tfrm_principal::fitScreen(const QRect &available)
{
    // The window system tells the frame only once the window is on screen:
    // until then, room for a usual title bar and border.
    QSize frame = frameGeometry().size() - size();
    // isEmpty holds when either side is zero or less, as with a 0x0 frame before the window system
    // reports one.
    if (frame.isEmpty())
        frame = usualWindowFrame();
    const QSize room = available.size() - frame;
    // When both sides fit, the window stays as built, with no scroll area.
    if (size().width() <= room.width() && size().height() <= room.height())
        return;
    // Everything above the tab widget, since the tab widget is the only central widget at this
    // point: in effect, the menu bar's height.
    const int menuHeight = size().height() - m_tabs->height();
    QTabBar *tabBar = pinTabBar();
    const int barHeight = tabBar->sizeHint().height();
    // The pages keep their size; the tab widget loses only its own bar,
    // which overlapped the pages' frame.
    const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, m_tabs);
    // The tab widget shrinks by the hidden bar's height less the overlap. For example, 614 - 24 +
    // 2 = 592 for a 24-pixel bar and a 2-pixel overlap.
    m_tabs->setFixedSize(m_tabs->width(), m_tabs->height() - barHeight + overlap);
    // The room left for the scrolled pages is what remains after the menu and the pinned bar. The
    // scroll bar extent is passed so the fitted size can allow for the bars.
    const QSize fitted = scrolledWindowSize(m_tabs->size(), room - QSize(0, menuHeight + barHeight),
                                            style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    // Made without a parent; adding it to the column layout reparents it to central.
    auto *scroll = new QScrollArea;
    scroll->setObjectName(u"scr_principal"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    // Tab goes from control to control; the area itself is no stop.
    scroll->setFocusPolicy(Qt::NoFocus);
    // takeCentralWidget hands the tab widget over without deleting it, so the scroll area can take
    // it.
    scroll->setWidget(takeCentralWidget());
    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(tabBar);
    column->addWidget(scroll, 1);
    setCentralWidget(central);
    // Shown explicitly because the window is already visible when this runs from showEvent.
    central->show();
    // Fixed to the fitted page area plus the heights of the menu and the pinned bar.
    setFixedSize(fitted + QSize(0, menuHeight + barHeight));
    // A field that gets the focus (by Tab, or a check that failed on it)
    // comes into view.
    connect(qApp, &QApplication::focusChanged, scroll, [scroll](QWidget *, QWidget *now) {
        if (now && scroll->widget()->isAncestorOf(now))
            scroll->ensureWidgetVisible(now);
    });
    // Another page starts at its top.
    connect(m_tabs, &QTabWidget::currentChanged, scroll, [scroll] {
        scroll->horizontalScrollBar()->setValue(0);
        scroll->verticalScrollBar()->setValue(0);
    });
}

// A tab bar of the window's own, outside the area that scrolls, which stands
// for the tab widget's: the two always show the same tab.
QTabBar *Tfrm_principal::pinTabBar()
{
    // Made without a parent; fitScreen's layout adopts it.
    auto *bar = new QTabBar;
    bar->setObjectName(u"tab_principal"_s);
    bar->setDrawBase(false);
    for (int i = 0; i < m_tabs->count(); ++i)
        bar->addTab(m_tabs->tabText(i));
    bar->setCurrentIndex(m_tabs->currentIndex());
    // The tab widget's own bar is hidden, not removed, so the widget keeps its tabs and its
    // current index.
    m_tabs->tabBar()->hide();
    // Each side sets the other's index. Setting an index that is already current emits no signal,
    // so the two connections do not loop.
    connect(bar, &QTabBar::currentChanged, m_tabs, &QTabWidget::setCurrentIndex);
    connect(m_tabs, &QTabWidget::currentChanged, bar, &QTabBar::setCurrentIndex);
    return bar;
}

bool Tfrm_principal::event(QEvent *event)
{
    // The base class handles the event first, so the paint has already been done when the check
    // runs.
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::Paint && !m_paintedOnce) {
        m_paintedOnce = true;
        // Queued: the children paint in the same pass, after the window itself.
        QMetaObject::invokeMethod(this, &Tfrm_principal::firstShown, Qt::QueuedConnection);
    }
    return handled;
}

void Tfrm_principal::FormShow()
{
    // The Geral tab has no entry in m_unbuiltTabs, so switching to it builds nothing.
    m_tabs->setCurrentIndex(0);
    loadSettings();
}

// Runs before the window is first mapped, so the warning comes first.
void Tfrm_principal::loadSettings()
{
    // With no config file, a warning is shown and the fields keep whatever they already hold.
    if (!QFileInfo::exists(configFilePath())) {
        effects::messages().show(MessageIcon::Warning, u"Aviso"_s, u"Arquivo de Config Inexistente!"_s);
        return;
    }
    const GeneralSettings settings = readGeneralSettings();
    // The three settings are written through m_form by name, so the fields are found under the tab
    // widget root.
    m_form.setText(u"edt_grupo"_s, settings.grupo);
    m_form.setText(u"edt_imggrupo"_s, settings.imggrupo);
    m_form.setText(u"edt_nick"_s, settings.nick);
}

void Tfrm_principal::btn_atualizarClick()
{
    // A single space counts as a nick: only an empty field is refused.
    if (m_nick->text().isEmpty()) {
        // The marks stay until the nick field loses focus, when edt_nickExit clears them.
        paintHighlight(m_nick, true);
        paintLabelRed(m_nickLabel, true);
        m_tabs->setCurrentIndex(0);
        m_nick->setFocus();
        return;
    }
    // The values are read back through m_form by name, in the order grupo, imggrupo, nick.
    const QString error = writeGeneralSettings(
        {m_form.text(u"edt_grupo"_s), m_form.text(u"edt_imggrupo"_s), m_form.text(u"edt_nick"_s)});
    if (!error.isEmpty())
        showErrorBox(error);
}

void Tfrm_principal::edt_nickExit()
{
    paintHighlight(m_nick, false);
    paintLabelRed(m_nickLabel, false);
}

void Tfrm_principal::restoreAndRaise()
{
    // Clears only the minimized bit, so a maximized state survives, then shows, raises and
    // activates the window.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void Tfrm_principal::mnu_ultimopostClick()
{
    // The same tempcod.txt that publishing writes and the codes window reads.
    if (QFileInfo::exists(topicFileName.toString()))
        m_windows->frm_codigos->exec();
    else
        effects::messages().show(MessageIcon::Warning, u"Aviso"_s, u"Arquivo Inexistente!"_s);
}

void Tfrm_principal::sairClick()
{
    // Goes through the usual close event, as the window's close button does.
    close();
}

void Tfrm_principal::mnu_pesquisarClick()
{
    // exec() runs the search window modally; control returns here only after it closes.
    m_windows->frm_pesquisar->exec();
}

void Tfrm_principal::Upload1Click()
{
    // Opens the browser window as it is, whereas the image fields' "..." button calls uploadImages
    // instead.
    m_windows->frm_navegador->showBrowser();
}

void Tfrm_principal::mnu_sobreClick()
{
    m_windows->frm_sobre->exec();
}

void Tfrm_principal::btn_uppfilmeClick()
{
    m_windows->frm_navegador->uploadImages();
}
