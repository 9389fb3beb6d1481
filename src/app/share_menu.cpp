// "Preparar compartilhamento...": a button on each release tab, in the first
// free place from the foot row up (it covers no control, shown or hidden, in
// any sharing mode), and an item after the form menu's others, so nothing
// the tabs place moves. Where the full caption finds no room (the video tabs'
// foot rows are full), the button says "Compartilhar..." and the tooltip
// gives the full name.
#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <QPushButton>

#include "app/gerador.h"
#include "app/menu_items.h"
#include "core/form/field_def.h"
#include "core/tabs/tabs.h"
#include "services/share_window.h"
#include "ui/effects.h"

using namespace Qt::StringLiterals;

namespace {

const QString shareCaption = u"Preparar compartilhamento..."_s;
const QString shortCaption = u"Compartilhar..."_s;
constexpr int buttonHeight = 28;
constexpr int gap = 6;

// `rowGap` is the room kept above and below; the gap to the sides is kept
// always.
bool coversAnother(const QRect &place, QWidget *page, QWidget *button, int rowGap)
{
    const QRect withGap = place.adjusted(-gap / 2, -rowGap / 2, gap / 2, rowGap / 2);
    for (QWidget *child : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (child != button && child->geometry().intersects(withGap))
            return true;
    return false;
}

// The rightmost free place left of "Gerar Códigos" in the foot row, else
// just under it, else in the rows above; every control of the page counts,
// hidden ones too, so no sharing mode shows one under it. Null where none is
// free (the menu item still opens the window).
struct Fit
{
    QString caption;
    int padding = 24; // the caption's room inside the button
    int rowGap = gap;
};

QRect freePlace(const TabDef &tab, QWidget *page, QPushButton *button, const Fit &fit)
{
    const int width = button->fontMetrics().horizontalAdvance(fit.caption) + fit.padding;
    QList<int> tops = {tab.footTop};
    if (tab.footTop + 2 * buttonHeight + gap <= page->height())
        tops.append(tab.footTop + buttonHeight + gap);
    for (int top = tab.footTop - buttonHeight / 2; top > tab.footTop - 6 * buttonHeight; top -= buttonHeight / 2)
        tops.append(top);
    for (const int top : tops) {
        for (int left = 594 - gap - width; left >= 8; left -= 2) {
            const QRect place(left, top, width, buttonHeight);
            if (page->rect().contains(place) && !coversAnother(place, page, button, fit.rowGap))
                return place;
        }
    }
    return {};
}

} // namespace

void Tfrm_principal::addShareItem(QMenu *menu)
{
    menu->addSeparator();
    addNamedAction(menu, u"mnu_compartilhamento"_s, shareCaption, this, &Tfrm_principal::mnu_compartilhamentoClick);
}

void Tfrm_principal::addShareButton(const TabDef &tab, QWidget *page)
{
    if (!tab.sharing)
        return;
    auto *button = new QPushButton(shareCaption, page);
    button->setObjectName(u"btn_compartilhamento"_s + tab.sharing->suffix);
    button->setToolTip(u"Fazer o .torrent e os links ed2k do lançamento"_s);
    QRect place = freePlace(tab, page, button, {shareCaption});
    if (place.isNull()) {
        // The foot row's buttons stand right under the row above, as
        // "Ler arquivos..." does; the short caption keeps less room inside.
        place = freePlace(tab, page, button, {shortCaption, 16, 0});
        button->setText(shortCaption);
        button->setToolTip(u"Preparar compartilhamento: fazer o .torrent e os links ed2k do lançamento"_s);
        button->setAccessibleName(shareCaption);
    }
    if (place.isNull()) {
        delete button; // the menu item still opens the window
        return;
    }
    button->setGeometry(place);
    // Its place in the tab order follows the screen: the tab's build orders
    // the buttons it added last.
    button->show();
    connect(button, &QPushButton::clicked, this, [this, &tab] { openShareWindow(tab); });
}

ShareWindow *Tfrm_principal::shareWindow(const TabDef &tab)
{
    ShareWindow *&window = m_shareWindows[&tab];
    if (!window) {
        window = new ShareWindow(tab, m_form, this);
        window->setReleasePath(m_readReleases.value(&tab));
        connect(window, &ShareWindow::filled, this, [this, &tab, window] {
            if (window->canUndo())
                m_lastFiller[&tab] = window;
        });
    }
    return window;
}

// The sharing window starts from the release the tab's files were last read
// from; a window already open takes it unless it is hashing.
void Tfrm_principal::handReleaseToSharing(const TabDef &tab, const QString &root)
{
    m_readReleases[&tab] = root;
    ShareWindow *window = m_shareWindows.value(&tab);
    if (window && !window->isRunning())
        window->setReleasePath(root);
}

void Tfrm_principal::openShareWindow(const TabDef &tab)
{
    ShareWindow *window = shareWindow(tab);
    window->show();
    window->raise();
    window->activateWindow();
}

void Tfrm_principal::mnu_compartilhamentoClick()
{
    const TabDef *tab = currentTab();
    if (!tab || !tab->sharing) {
        effects::messages().show(MessageIcon::Information, windowTitle(),
                                 u"O compartilhamento serve às abas "_s
                                     + tabCaptionsWhere([](const TabDef &t) { return t.sharing.has_value(); })
                                     + u'.');
        return;
    }
    openShareWindow(*tab);
}
