/*
 * Adds a "Verificar links" button to the codes window and, on its first press, a panel under the
 * memo that lists each address of the post with the verdict LinkCheck gives it. A press shrinks
 * the memo to make room, starts the check on the post's text, and fills one row per entry. The
 * rows are then updated from LinkCheck's entryJudged, progressed and finished signals. Selecting a
 * row selects its address in the memo. Pressing "Ocultar" or hiding the window from code cancels
 * the check and gives the memo back its height.
 */
#include "codes/link_check_panel.h"

#include <QDialog>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// In the free stretch of the button row, right of "Salvar".
const QRect checkButtonGeometry(204, 487, 110, 27);
// The memo shrinks by 170 + 3 = 173 pixels, and the panel sits 3 pixels below the memo's new
// bottom.
constexpr int panelHeight = 170;
constexpr int gapAboveMemoBottom = 3;

// Each row's StatusColumn holds, under Qt::UserRole, the index of its entry in m_check.entries().
enum Column { StatusColumn, AddressColumn, DetailColumn };

// isBadStatus is tested first, so a bad status is red even if it is also Moved or Ok. Moved is
// amber, Ok is green, and any other status is grey.
QColor colourFor(LinkStatus status)
{
    if (isBadStatus(status))
        return QColor(0xb0, 0x00, 0x00);
    if (status == LinkStatus::Moved)
        return QColor(0x8a, 0x5a, 0x00);
    if (status == LinkStatus::Ok)
        return QColor(0x00, 0x70, 0x00);
    return QColor(0x60, 0x60, 0x60);
}

// AddressRole::Link and any value the switch does not name both end at "link".
QString roleCaption(AddressRole role)
{
    switch (role) {
    case AddressRole::Image:
        return u"imagem"_s;
    case AddressRole::Download:
        return u"download"_s;
    case AddressRole::Link:
        break;
    }
    return u"link"_s;
}

// autoDefault is off so that, in the dialog, Enter does not press a button that has focus.
QPushButton *addButton(QWidget *parent, const QString &name, const QString &caption, const QString &hint)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setAutoDefault(false);
    return button;
}

} // namespace

void LinkCheckPanel::attach(QDialog *window, QPlainTextEdit *memo, std::function<QString()> postText)
{
    auto *button = addButton(window, u"btn_verificarlinks"_s, u"Verificar links"_s,
                             u"Verifica se cada endereço do post responde"_s);
    button->setGeometry(checkButtonGeometry);
    // In the tab order between "Salvar" and "Fechar".
    if (auto *save = window->findChild<QPushButton *>(u"btn_salvar"_s))
        QWidget::setTabOrder(save, button);
    // The panel is made on the first press: the window is made at start-up,
    // which should pay for one button only.
    QObject::connect(button, &QPushButton::clicked, window, [window, memo, postText = std::move(postText)] {
        // findChild finds the panel made by an earlier press, so every press after the first
        // reuses it. Each press restarts the check.
        auto *panel = window->findChild<LinkCheckPanel *>();
        if (!panel)
            panel = new LinkCheckPanel(window, memo, postText);
        panel->btn_verificarlinksClick();
    });
}

LinkCheckPanel::LinkCheckPanel(QDialog *window, QPlainTextEdit *memo, std::function<QString()> postText)
    : QFrame(window)
    , m_window(window)
    , m_memo(memo)
    , m_postText(std::move(postText))
{
    setObjectName(u"pnl_verificacao"_s);
    setFrameShape(QFrame::StyledPanel);
    hide();
    buildControls();
    connectHandlers();
}

void LinkCheckPanel::buildControls()
{
    lbl_verificacao = new QLabel(this);
    lbl_verificacao->setObjectName(u"lbl_verificacao"_s);
    lbl_verificacao->setGeometry(6, 4, 200, 20);
    prb_verificacao = new QProgressBar(this);
    prb_verificacao->setObjectName(u"prb_verificacao"_s);
    prb_verificacao->setFormat(u"%v de %m"_s);
    prb_verificacao->setGeometry(210, 4, 200, 20);
    btn_cancelarverificacao = addButton(this, u"btn_cancelarverificacao"_s, u"Cancelar"_s,
                                        u"Para a verificação; o que falta fica sem verificar"_s);
    btn_fecharverificacao = addButton(this, u"btn_fecharverificacao"_s, u"Ocultar"_s, u"Oculta a lista"_s);

    lst_verificacao = new QTreeWidget(this);
    lst_verificacao->setObjectName(u"lst_verificacao"_s);
    lst_verificacao->setRootIsDecorated(false);
    lst_verificacao->setUniformRowHeights(true);
    lst_verificacao->setHeaderLabels({u"Situação"_s, u"Endereço"_s, u"Detalhe"_s});
    lst_verificacao->header()->setStretchLastSection(true);
    lst_verificacao->setColumnWidth(StatusColumn, 120);
    lst_verificacao->setColumnWidth(AddressColumn, 300);
}

void LinkCheckPanel::connectHandlers()
{
    connect(btn_cancelarverificacao, &QPushButton::clicked, this, &LinkCheckPanel::btn_cancelarverificacaoClick);
    connect(btn_fecharverificacao, &QPushButton::clicked, this, &LinkCheckPanel::btn_fecharverificacaoClick);
    connect(lst_verificacao, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current) { lst_verificacaoChange(current); });
    connect(lst_verificacao, &QTreeWidget::itemClicked, this, &LinkCheckPanel::lst_verificacaoChange);
    connect(&m_check, &LinkCheck::entryJudged, this, &LinkCheckPanel::showEntry);
    connect(&m_check, &LinkCheck::progressed, this, &LinkCheckPanel::showProgress);
    connect(&m_check, &LinkCheck::finished, this, &LinkCheckPanel::showSummary);
    // The memo's width changes with the forum index; the window's hiding ends a check.
    m_memo->installEventFilter(this);
    m_window->installEventFilter(this);
}

bool LinkCheckPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Only a shown panel follows the memo's resizes; a hidden one is placed by showUnderMemo when
    // it next shows.
    if (watched == m_memo && event->type() == QEvent::Resize && !isHidden())
        placeUnderMemo();
    // Spontaneous hides, which come from the window system, do not end the check. Hides caused by
    // the program's own hide or close do.
    if (watched == m_window && event->type() == QEvent::Hide && !event->spontaneous())
        stopAndHide();
    return QFrame::eventFilter(watched, event);
}

void LinkCheckPanel::btn_verificarlinksClick()
{
    showUnderMemo();
    lbl_verificacao->setText(u"Verificando…"_s);
    lst_verificacao->clear();
    QString error;
    // The list is built only after start() returns, so entries judged during start() are shown by
    // listEntries. listEntries also runs when start fails, to show whatever entries exist.
    const bool started = m_check.start(m_postText(), &error);
    listEntries();
    if (!started) {
        lbl_verificacao->setText(u"Verificação indisponível"_s);
        lbl_verificacao->setToolTip(error);
        btn_cancelarverificacao->setEnabled(false);
        return;
    }
    lbl_verificacao->setToolTip(QString());
    // A check that already finished inside start() leaves "Cancelar" disabled.
    btn_cancelarverificacao->setEnabled(m_check.isRunning());
}

void LinkCheckPanel::btn_cancelarverificacaoClick()
{
    m_check.cancel();
}

void LinkCheckPanel::btn_fecharverificacaoClick()
{
    stopAndHide();
}

void LinkCheckPanel::lst_verificacaoChange(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // Bounds check: a row whose index is outside the current entries selects nothing.
    const qsizetype index = item->data(StatusColumn, Qt::UserRole).toLongLong();
    if (index < 0 || index >= m_check.entries().size())
        return;
    const PostAddress &address = m_check.entries().at(index).address;
    QTextCursor cursor(m_memo->document());
    // The last position a cursor may take is characterCount() - 1. An address recorded at 500 in a
    // memo of 300 characters is clamped to 299, giving an empty or short selection that the check
    // below then catches.
    cursor.setPosition(std::min<qsizetype>(address.position, m_memo->document()->characterCount() - 1));
    cursor.setPosition(std::min<qsizetype>(address.position + address.length, m_memo->document()->characterCount() - 1),
                       QTextCursor::KeepAnchor);
    // The member may have edited the text since: then the address is looked for.
    if (cursor.selectedText() != address.address && !address.address.isEmpty()) {
        const QTextCursor found = m_memo->document()->find(address.address);
        if (!found.isNull())
            cursor = found;
    }
    m_memo->setTextCursor(cursor);
    m_memo->ensureCursorVisible();
}

void LinkCheckPanel::showUnderMemo()
{
    if (!isHidden())
        return;
    // The full height is saved only when the panel goes from hidden to shown. The early return
    // above keeps a second press from saving the already shrunk height.
    m_memoFullHeight = m_memo->height();
    m_memo->resize(m_memo->width(), m_memoFullHeight - panelHeight - gapAboveMemoBottom);
    placeUnderMemo();
    show();
    raise();
}

void LinkCheckPanel::hideAndRestoreMemo()
{
    // Not isVisible(): the window's hiding, which ends here too, hides it already.
    if (isHidden())
        return;
    hide();
    // Gives the memo back the height it had before the panel was shown.
    m_memo->resize(m_memo->width(), m_memoFullHeight);
}

void LinkCheckPanel::placeUnderMemo()
{
    const QRect memo = m_memo->geometry();
    // QRect::bottom() is y + height - 1, so adding 1 gives the first row below the memo, then the
    // gap. For example, a memo at y 10 with height 400 has bottom 409, and the panel goes at y
    // 413.
    setGeometry(memo.x(), memo.bottom() + 1 + gapAboveMemoBottom, memo.width(), panelHeight);
    const int w = width();
    // Controls are laid out from the right edge. For w = 600: "Ocultar" at 524, "Cancelar" at 448,
    // the progress bar at 238 (ending at 438), and the label from 6 with width 600 - 152 - 210 -
    // 12 = 226. The label is never narrower than 60.
    btn_fecharverificacao->setGeometry(w - 76, 2, 70, 24);
    btn_cancelarverificacao->setGeometry(w - 152, 2, 70, 24);
    lbl_verificacao->setGeometry(6, 4, std::max(60, w - 152 - 210 - 12), 20);
    prb_verificacao->setGeometry(w - 152 - 210, 4, 200, 20);
    lst_verificacao->setGeometry(2, 28, w - 4, panelHeight - 30);
}

void LinkCheckPanel::listEntries()
{
    // Makes one item per entry, holding only its index. The texts are then filled by showEntry,
    // and the bar by the done count.
    lst_verificacao->clear();
    const QList<LinkCheck::Entry> &entries = m_check.entries();
    QList<QTreeWidgetItem *> items;
    items.reserve(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        auto *item = new QTreeWidgetItem;
        item->setData(StatusColumn, Qt::UserRole, qlonglong(i));
        items.append(item);
    }
    lst_verificacao->addTopLevelItems(items);
    for (qsizetype i = 0; i < entries.size(); ++i)
        showEntry(i);
    showProgress(m_check.doneCount(), entries.size());
}

void LinkCheckPanel::showEntry(qsizetype index)
{
    // topLevelItem gives null for an index past the list, so a verdict that arrives before
    // listEntries has built the rows is dropped here. listEntries shows it later from the stored
    // entries.
    QTreeWidgetItem *item = lst_verificacao->topLevelItem(int(index));
    if (!item)
        return; // the list is filled once start() returns
    const LinkCheck::Entry &entry = m_check.entries().at(index);
    const QString address = entry.address.address.isEmpty() ? u"(vazio)"_s : entry.address.address;
    item->setText(StatusColumn, statusCaption(entry.verdict.status));
    item->setText(AddressColumn, address);
    item->setText(DetailColumn, entry.verdict.detail.isEmpty() ? roleCaption(entry.address.role)
                                                               : roleCaption(entry.address.role) + u": "_s
                                                                     + entry.verdict.detail);
    item->setToolTip(AddressColumn, address);
    item->setToolTip(DetailColumn, entry.verdict.detail);
    item->setForeground(StatusColumn, colourFor(entry.verdict.status));
}

void LinkCheckPanel::showProgress(qsizetype done, qsizetype total)
{
    // With no entries both maximum and value are 0. A QProgressBar whose minimum and maximum are
    // both 0 shows a busy indicator.
    prb_verificacao->setMaximum(int(total));
    prb_verificacao->setValue(int(done));
}

void LinkCheckPanel::showSummary(bool cancelled)
{
    btn_cancelarverificacao->setEnabled(false);
    const QList<LinkCheck::Entry> &entries = m_check.entries();
    const auto bad = std::count_if(entries.cbegin(), entries.cend(),
                                   [](const LinkCheck::Entry &e) { return isBadStatus(e.verdict.status); });
    // Cancellation is reported first, even when some entries were already judged bad. An empty
    // post is reported before the bad count.
    if (cancelled)
        lbl_verificacao->setText(u"Verificação cancelada"_s);
    else if (entries.isEmpty())
        lbl_verificacao->setText(u"Nenhum endereço no post"_s);
    else if (bad == 0)
        lbl_verificacao->setText(u"Todos os endereços respondem"_s);
    else
        lbl_verificacao->setText(QString::number(bad) + (bad == 1 ? u" endereço com problema"_s
                                                                  : u" endereços com problema"_s));
}

void LinkCheckPanel::stopAndHide()
{
    // Cancels before hiding, so no verdict arrives while the memo is being given back its height.
    m_check.cancel();
    hideAndRestoreMemo();
}
