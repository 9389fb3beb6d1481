#include "web/navegador.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>

#include "core/files/text_file.h"
#include "ui/focus_exit.h"
#include "ui/colors.h"
#include "ui/effects.h"
#include "web/web_addresses.h"
#include "web/web_view_loader.h"

using namespace Qt::StringLiterals;

namespace {

// "http:" and two backslashes: seven characters, which "Ir" refuses.
const QString defaultAddress = u"http:\\\\"_s;
constexpr qsizetype longestRefusedAddress = 7;

constexpr QSize clientSize(704, 544);

// An address the engine can go to: a web or file-transfer address needs a host.
bool isNavigable(const QUrl &url)
{
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    const bool needsHost = scheme == u"http" || scheme == u"https" || scheme == u"ftp";
    return !needsHost || !url.host().isEmpty();
}

} // namespace

Tfrm_navegador::Tfrm_navegador(QWidget *parent)
    : QMainWindow(parent, Qt::Window)
{
    setObjectName(u"frm_navegador"_s);
    setWindowTitle(u"Navegador"_s);

    auto *client = new QWidget(this);
    m_pageArea = new QVBoxLayout(client);
    m_pageArea->setContentsMargins(0, 0, 0, 0);
    m_pageArea->setSpacing(0);
    m_pageArea->addWidget(buildAddressPanel());
    setCentralWidget(client);
    buildMenu();
    buildStatusBar();
    connectViewEvents();
}

Tfrm_navegador::~Tfrm_navegador()
{
    // The page goes before the window and well before the application.
    m_view.reset();
}

QWidget *Tfrm_navegador::buildAddressPanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(u"pnl_endereco"_s);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(2);

    // Drawn icons of our own: the style's themed ones cost start-up time.
    QPushButton *anterior = addImageButton(u"btn_anterior"_s, u"Anterior"_s, u"anterior"_s);
    QPushButton *proximo = addImageButton(u"btn_proximo"_s, u"Próximo"_s, u"proximo"_s);
    QPushButton *parar = addImageButton(u"btn_parar"_s, u"Parar"_s, u"parar"_s);
    QPushButton *atualizar = addImageButton(u"btn_atualizar"_s, u"Atualizar"_s, u"atualizar"_s);
    anterior->setShortcut(QKeySequence::Back);
    proximo->setShortcut(QKeySequence::Forward);
    atualizar->setShortcut(QKeySequence::Refresh);
    connect(anterior, &QPushButton::clicked, this, &Tfrm_navegador::btn_anteriorClick);
    connect(proximo, &QPushButton::clicked, this, &Tfrm_navegador::btn_proximoClick);
    connect(parar, &QPushButton::clicked, this, &Tfrm_navegador::btn_pararClick);
    connect(atualizar, &QPushButton::clicked, this, &Tfrm_navegador::btn_atualizarClick);

    m_endereco = new QLineEdit(defaultAddress, panel);
    m_endereco->setObjectName(u"edt_endereco"_s);
    m_endereco->setToolTip(u"Digite um endereço"_s);
    m_endereco->installEventFilter(this);
    onFocusExit(m_endereco, [this] { edt_enderecoExit(); });
    QPushButton *ir = addImageButton(u"btn_ir"_s, u"Ir"_s, u"ir"_s);
    connect(ir, &QPushButton::clicked, this, &Tfrm_navegador::btn_irClick);

    for (QPushButton *button : {anterior, proximo, parar, atualizar})
        row->addWidget(button);
    row->addWidget(m_endereco, 1);
    row->addWidget(ir);
    return panel;
}

// Where a button keeps the picture it shows from the first show on.
constexpr char iconProperty[] = "rozevuzIcon";

QPushButton *Tfrm_navegador::addImageButton(const QString &name, const QString &hint, const QString &image)
{
    auto *button = new QPushButton(this);
    // The picture is read on the first show: reading it now would slow every start.
    button->setProperty(iconProperty, u":/images/%1.png"_s.arg(image));
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    button->setAutoDefault(false);
    return button;
}

void Tfrm_navegador::buildMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(u"mnu_navegacao"_s);
    QMenu *favoritos = bar->addMenu(u"Favoritos"_s);
    favoritos->setObjectName(u"Favoritos1"_s);
    QMenu *submenu = nullptr;
    for (const web::Favourite &favourite : web::favourites()) {
        if (favourite.caption == u"-") {
            favoritos->addSeparator()->setObjectName(favourite.name.toString());
            continue;
        }
        QMenu *menu = favoritos;
        if (!favourite.menuName.isEmpty()) {
            if (!submenu || submenu->objectName() != favourite.menuName) {
                submenu = favoritos->addMenu(favourite.menuCaption.toString());
                submenu->setObjectName(favourite.menuName.toString());
            }
            menu = submenu;
        }
        QAction *item = menu->addAction(favourite.caption.toString());
        item->setObjectName(favourite.name.toString());
        connect(item, &QAction::triggered, this, [this, &favourite] { openFavourite(favourite); });
    }
}

void Tfrm_navegador::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(u"stb_navegador"_s);
    bar->setSizeGripEnabled(true);
    m_statusPanel = new QLabel(bar);
    m_statusPanel->setObjectName(u"stb_navegador_painel"_s);
    m_statusPanel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    bar->addWidget(m_statusPanel, 1);

    // A second area, beside the panel: what is loading, saved or hovered.
    m_statusNote = new QLabel(bar);
    m_statusNote->setObjectName(u"lbl_situacao"_s);
    bar->addPermanentWidget(m_statusNote);
    m_loading = new QProgressBar(bar);
    m_loading->setObjectName(u"pgb_carregando"_s);
    m_loading->setRange(0, 100);
    m_loading->setFormat(u"Carregando... %p%"_s);
    m_loading->setMaximumWidth(160);
    m_loading->hide();
    bar->addPermanentWidget(m_loading);
}

void Tfrm_navegador::connectViewEvents()
{
    m_events.loadStarted = [this] { wbr_navegacaoDownloadBegin(); };
    m_events.loadProgress = [this](int percent) { m_loading->setValue(percent); };
    m_events.loadFinished = [this](bool) { wbr_navegacaoDownloadComplete(); };
    m_events.statusText = [this](const QString &text) { m_statusNote->setText(text); };
    m_events.downloadRequested = [this](const QUrl &, const QString &suggestedName) {
        return askDownloadFileName(suggestedName);
    };
    m_events.downloadFinished = [this](const QString &fileName, bool ok, const QString &reason) {
        downloadFinished(fileName, ok, reason);
    };
}

void Tfrm_navegador::ensureView()
{
    if (m_viewTried)
        return;
    m_viewTried = true;
    QString error;
#ifdef ROZEVUZ_NO_WEB_ENGINE
    error = u"Esta versão do programa não tem o navegador embutido: os endereços abrem no navegador padrão."_s;
    auto *missing = new QLabel(error, centralWidget());
#else
    m_view = loadWebView(centralWidget(), &m_events, &error);
    if (m_view) {
        m_pageArea->addWidget(m_view->widget(), 1);
        return;
    }
    auto *missing = new QLabel(u"O navegador embutido não pôde ser carregado.\n%1"_s.arg(error), centralWidget());
#endif
    missing->setObjectName(u"lbl_semnavegador"_s);
    missing->setAlignment(Qt::AlignCenter);
    missing->setWordWrap(true);
    m_pageArea->addWidget(missing, 1);
    m_statusNote->setText(u"Navegador indisponível"_s);
}

// Settled on the first showing, not at start-up: finding the font costs time
// that a member who never opens the browser should not wait for.
void Tfrm_navegador::settleOnFirstShow()
{
    if (m_placed)
        return;
    m_placed = true;
    setFont(QFont(u"Arial"_s));
    for (QPushButton *button : findChildren<QPushButton *>()) {
        const QVariant icon = button->property(iconProperty);
        if (icon.isValid())
            button->setIcon(QIcon(icon.toString()));
    }
    // The client area holds the address panel, the page and the status bar; the menu sits above it.
    resize(clientSize.width(), clientSize.height() + menuBar()->sizeHint().height());
    if (QWidget *owner = parentWidget()) {
        QRect frame = frameGeometry();
        frame.moveCenter(owner->window()->frameGeometry().center());
        move(frame.topLeft());
    }
}

void Tfrm_navegador::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Only a show by the program, not the window manager restoring it.
    if (event->spontaneous())
        return;
    settleOnFirstShow();
    ensureView();
    FormShow();
}

void Tfrm_navegador::FormShow()
{
    navigateQuietly(web::startPage());
    setStatusPanel(u"Bem vindo ao Navegador!"_s);
}

void Tfrm_navegador::showBrowser()
{
    show();
    raise();
    activateWindow();
}

void Tfrm_navegador::uploadImages()
{
    showBrowser();
    const QString host = web::imageHost().toString();
    // The box first: the page's download begin copies it into the status panel.
    m_endereco->setText(host);
    setStatusPanel(host);
    navigateQuietly(QUrl(host));
    openElsewhere(QUrl(host));
}

QString Tfrm_navegador::statusPanelText() const
{
    return m_statusPanel->text();
}

void Tfrm_navegador::setStatusPanel(const QString &text)
{
    m_statusPanel->setText(text);
}

void Tfrm_navegador::navigateTo(const QString &address)
{
    // The engine fixes up what the member typed (a missing scheme, say), as a
    // browser's address bar does; nothing else is added or trimmed.
    const QUrl url = QUrl::fromUserInput(address);
    if (!isNavigable(url)) {
        // The engine would drop it without a word (the default "http:" and
        // two backslashes, say): the member learns why nothing happens.
        setStatusPanel(u"Endereço inválido: "_s + address);
        return;
    }
    if (m_view)
        m_view->navigate(url);
    openElsewhere(url);
}

// A build without the engine (Windows: Qt WebEngine does not build with
// MinGW) hands what the member asks for to the default browser.
void Tfrm_navegador::openElsewhere(const QUrl &address)
{
#ifdef ROZEVUZ_NO_WEB_ENGINE
    effects::urls().open(address);
#else
    Q_UNUSED(address);
#endif
}

void Tfrm_navegador::navigateQuietly(const QUrl &address)
{
    if (!m_view)
        return;
    m_quietAddress = address;
    m_view->navigate(address);
}

void Tfrm_navegador::btn_anteriorClick()
{
    if (m_view)
        m_view->back();
}

void Tfrm_navegador::btn_proximoClick()
{
    if (m_view)
        m_view->forward();
}

void Tfrm_navegador::btn_pararClick()
{
    if (m_view)
        m_view->stop();
}

void Tfrm_navegador::btn_atualizarClick()
{
    if (m_view)
        m_view->reload();
}

void Tfrm_navegador::btn_irClick()
{
    if (m_endereco->text().size() > longestRefusedAddress) {
        navigateTo(m_endereco->text());
        return;
    }
    paintHighlight(m_endereco, true);
    effects::messages().show(MessageIcon::Warning, u"Aviso"_s, u"Digite um endereço válido!"_s);
    m_endereco->setFocus();
}

bool Tfrm_navegador::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_endereco && event->type() == QEvent::KeyPress)
        edt_enderecoKeyDown(static_cast<QKeyEvent *>(event)->key());
    return QMainWindow::eventFilter(watched, event);
}

void Tfrm_navegador::edt_enderecoExit()
{
    paintHighlight(m_endereco, false);
}

void Tfrm_navegador::edt_enderecoKeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        navigateTo(m_endereco->text());
}

void Tfrm_navegador::openFavourite(const web::Favourite &favourite)
{
    const QString address = web::favouriteAddress(favourite).toString();
    if (favourite.showsInStatus)
        setStatusPanel(address);
    m_endereco->setText(address);
    navigateQuietly(QUrl(address));
    openElsewhere(QUrl(address));
}

void Tfrm_navegador::wbr_navegacaoDownloadBegin()
{
    // The start page, a favourite and the image host have just written the
    // status panel themselves; their own loads leave it alone.
    const bool quiet = !m_quietAddress.isEmpty() && m_view->url() == m_quietAddress;
    m_quietAddress.clear();
    if (!quiet)
        setStatusPanel(m_endereco->text());
    m_loading->setValue(0);
    m_loading->show();
}

void Tfrm_navegador::wbr_navegacaoDownloadComplete()
{
    m_loading->hide();
}

QString Tfrm_navegador::askDownloadFileName(const QString &suggestedName)
{
    if (m_downloadFolder.isEmpty())
        m_downloadFolder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    const QString fileName = effects::files().saveFileName(
        this, u"Salvar arquivo"_s, QDir(m_downloadFolder).filePath(suggestedName), u"Todos os arquivos (*)"_s,
        QFileInfo(suggestedName).suffix());
    if (fileName.isEmpty())
        return {};
    // The engine would replace a link with the file: it gets the file that a
    // link of the member's own points at, and another user's link is refused.
    QString target;
    if (const QString refused = writeTarget(fileName, target); !refused.isEmpty()) {
        showErrorBox(refused);
        return {};
    }
    // The next download's dialog starts in the folder chosen here, even
    // when the member keeps the old file.
    m_downloadFolder = QFileInfo(fileName).absolutePath();
    // The engine would write over a file of that name without a word.
    if (QFileInfo::exists(target)
        && !effects::messages().confirm(u"Salvar arquivo"_s, u"Deseja Substituir o arquivo?"_s))
        return {};
    m_statusNote->setText(u"Baixando %1..."_s.arg(QFileInfo(fileName).fileName()));
    return target;
}

void Tfrm_navegador::downloadFinished(const QString &fileName, bool ok, const QString &reason)
{
    const QString shown = QDir::toNativeSeparators(fileName);
    if (ok)
        m_statusNote->setText(u"Arquivo salvo: %1"_s.arg(shown));
    else if (reason.isEmpty())
        m_statusNote->setText(u"O download de %1 falhou."_s.arg(shown));
    else
        m_statusNote->setText(withFullStop(u"O download de %1 falhou: %2"_s.arg(shown, reason)));
}
