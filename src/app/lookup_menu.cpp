// Filling a tab from an outside database: the tab's "Buscar dados..."
// button, and the items after the form menu's own ones, so none of those
// moves.
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

#include "app/gerador.h"
#include "app/menu_items.h"
#include "core/lookup/lookup.h"
#include "core/lookup/sources.h"
#include "core/tabs/tabs.h"
#include "services/key_window.h"
#include "services/lookup_window.h"
#include "ui/effects.h"

using namespace Qt::StringLiterals;

// The separator keeps these items apart from the form menu's own ones. The shortcut for undoing a
// fill is the search shortcut plus Shift.
void Tfrm_principal::addLookupItems(QMenu *menu)
{
    menu->addSeparator();
    addNamedAction(menu, u"mnu_buscardados"_s, u"Buscar dados..."_s, this, &Tfrm_principal::mnu_buscardadosClick,
                   QKeySequence(Qt::CTRL | Qt::Key_B));
    addNamedAction(menu, u"mnu_desfazerpreenchimento"_s, u"Desfazer preenchimento"_s, this,
                   &Tfrm_principal::mnu_desfazerpreenchimentoClick, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B));
    // One key item for each service that wants a key, from the list of sources.
    for (const lookup::Source *source : lookup::keyedSources()) {
        // Each object name joins mnu_chave with the source's key name, so the names stay distinct
        // as long as the key names do. The lambda keeps the source pointer, which must outlive the
        // menu.
        addNamedAction(menu, u"mnu_chave"_s + source->keyName(), u"Chave do "_s + source->serviceName() + u"..."_s,
                       this, [this, source] { openKeyWindow(*source); });
    }
}

void Tfrm_principal::addLookupButton(const TabDef &tab, QWidget *page)
{
    // Tabs with no lookup, or whose lookup names no button, get no button.
    if (!tab.lookup || tab.lookup->button.isEmpty())
        return;
    auto *button = new QPushButton(u"Buscar dados..."_s, page);
    button->setObjectName(tab.lookup->button);
    button->setGeometry(tab.lookup->buttonGeometry);
    const lookup::Source *source = lookup::findSource(tab.lookup->source);
    // When the named source is not found, the tooltip ends with an empty service name.
    button->setToolTip(u"Preencher o formulário com os dados do "_s + (source ? source->serviceName() : QString()));
    // Needed because the page may already be visible when its tab is built.
    button->show();
    connect(button, &QPushButton::clicked, this, [this, &tab] {
        LookupWindow *window = lookupWindow(tab);
        window->show();
        window->raise();
        window->activateWindow();
    });
}

LookupWindow *Tfrm_principal::lookupWindow(const TabDef &tab)
{
    // A reference into the hash: the first call for a tab inserts a null entry, which is then
    // filled, so each tab gets one window that later calls reuse.
    LookupWindow *&window = m_lookupWindows[&tab];
    if (!window) {
        window = new LookupWindow(tab, m_form, this);
        connect(window, &LookupWindow::filled, this, [this, &tab, window] {
            // A fill is recorded in m_lastFiller as the tab's latest only when the window reports
            // it can undo it.
            if (window->canUndo())
                m_lastFiller[&tab] = window;
        });
    }
    return window;
}

void Tfrm_principal::mnu_buscardadosClick()
{
    const TabDef *tab = currentTab();
    // For a tab without a lookup, the message names the tabs that do have one, as tabCaptionsWhere
    // gathers them.
    if (!tab || !tab->lookup) {
        effects::messages().show(MessageIcon::Information, windowTitle(),
                                 u"A busca de dados serve às abas "_s
                                     + tabCaptionsWhere([](const TabDef &t) { return t.lookup.has_value(); })
                                     + u'.');
        return;
    }
    LookupWindow *window = lookupWindow(*tab);
    window->show();
    window->raise();
    window->activateWindow();
}

void Tfrm_principal::mnu_desfazerpreenchimentoClick()
{
    const TabDef *tab = currentTab();
    // The same message covers both cases: there is no current content tab, or undoLatestFill finds
    // nothing to undo.
    if (!tab || !undoLatestFill(*tab))
        effects::messages().show(MessageIcon::Information, windowTitle(),
                                 u"Não há preenchimento a desfazer nesta aba."_s);
}

void Tfrm_principal::openKeyWindow(const lookup::Source &source)
{
    // A modal window on the stack, destroyed when this method returns.
    KeyWindow window(source.keyName(), source.serviceName(), this);
    window.exec();
}
