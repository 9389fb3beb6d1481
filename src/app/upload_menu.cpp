// Uploading pictures to the image hosts: the items after the form menu's
// own ones and the lookups', so none of those moves, and the entry point
// that fills the current tab's screenshot fields from a list of files.
#include <QAction>
#include <QMenu>

#include "app/gerador.h"
#include "app/release_reading.h"
#include "app/menu_items.h"
#include "core/lookup/lookup_fill.h"
#include "core/tabs/tabs.h"
#include "services/lookup_window.h"
#include "services/upload_settings_window.h"
#include "services/share_window.h"
#include "services/upload_window.h"
#include "ui/effects.h"

using namespace Qt::StringLiterals;

void Tfrm_principal::addUploadItems(QMenu *menu)
{
    menu->addSeparator();
    addNamedAction(menu, u"mnu_enviarimagens"_s, u"Enviar imagens..."_s, this, &Tfrm_principal::mnu_enviarimagensClick);
    addNamedAction(menu, u"mnu_envioimagens"_s, u"Configurar envio de imagens..."_s, this, &Tfrm_principal::mnu_envioimagensClick);
}

// The current tab, when it has screenshot fields; otherwise the member is
// told which tabs do.
const TabDef *Tfrm_principal::screenshotTab()
{
    const TabDef *tab = currentTab();
    if (tab && !lookup::screenshotFields(*tab).isEmpty())
        return tab;
    effects::messages().show(MessageIcon::Information, windowTitle(),
                             u"O envio de imagens preenche as capturas das abas "_s
                                 + tabCaptionsWhere([](const TabDef &t) { return !lookup::screenshotFields(t).isEmpty(); })
                                 + u'.');
    return nullptr;
}

UploadWindow *Tfrm_principal::uploadWindow(const TabDef &tab)
{
    UploadWindow *&window = m_uploadWindows[&tab];
    if (!window) {
        window = new UploadWindow(tab, m_form, this);
        connect(window, &UploadWindow::filled, this, [this, &tab, window] {
            if (window->canUndo())
                m_lastFiller[&tab] = window;
        });
    }
    return window;
}

void Tfrm_principal::uploadAndFill(const QStringList &files)
{
    const TabDef *tab = screenshotTab();
    if (!tab || files.isEmpty())
        return;
    UploadWindow *window = uploadWindow(*tab);
    window->show();
    window->raise();
    window->activateWindow();
    window->upload(files);
}

void Tfrm_principal::mnu_enviarimagensClick()
{
    if (!screenshotTab())
        return;
    const QStringList files = effects::files().openFileNames(
        this, u"Enviar imagens"_s, QString(), u"Imagens (*.png *.jpg *.jpeg *.gif *.webp *.bmp);;Todos os arquivos (*)"_s);
    uploadAndFill(files);
}

void Tfrm_principal::mnu_envioimagensClick()
{
    UploadSettingsWindow window(this);
    window.exec();
}

// The fill to undo on the current tab: the latest, the lookup's or the upload's.
bool Tfrm_principal::undoLatestFill(const TabDef &tab)
{
    if (m_releaseReading && m_lastFiller.value(&tab) == m_releaseReading && undoReleaseFill(tab))
        return true;
    ShareWindow *shareWindow = m_shareWindows.value(&tab);
    if (shareWindow && shareWindow->canUndo() && m_lastFiller.value(&tab) == shareWindow) {
        shareWindow->btn_desfazerClick();
        return true;
    }
    LookupWindow *lookupWindow = m_lookupWindows.value(&tab);
    UploadWindow *uploadWindow = m_uploadWindows.value(&tab);
    const bool uploadFirst = m_lastFiller.value(&tab) == uploadWindow;
    if (uploadWindow && uploadWindow->canUndo() && (uploadFirst || !lookupWindow || !lookupWindow->canUndo())) {
        uploadWindow->btn_desfazerenvioClick();
        return true;
    }
    if (lookupWindow && lookupWindow->canUndo()) {
        lookupWindow->btn_desfazerClick();
        return true;
    }
    if (shareWindow && shareWindow->canUndo()) {
        shareWindow->btn_desfazerClick();
        return true;
    }
    return undoReleaseFill(tab);
}
