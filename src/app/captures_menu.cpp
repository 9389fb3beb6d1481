// Screenshots from the video: a button on each video tab, where no control
// stands, and an item after the form menu's others, so none of those moves.
#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>

#include "app/gerador.h"
#include "app/menu_items.h"
#include "captures/capturas.h"
#include "core/tabs/tabs.h"
#include "ui/effects.h"

using namespace Qt::StringLiterals;

namespace {

const QString capturesCaption = u"Capturas do vídeo..."_s;
// In the row of "Gerar Códigos" and "Limpar Campos", left of them with the
// same gap, clear of the required-field note and of the sharing memos above.
QRect capturesButtonGeometry(const TabDef &tab)
{
    return {454, tab.footTop, 134, 28};
}

} // namespace

void Tfrm_principal::addCapturesItem(QMenu *menu)
{
    menu->addSeparator();
    addNamedAction(menu, u"mnu_capturas"_s, capturesCaption, this, &Tfrm_principal::mnu_capturasClick);
}

void Tfrm_principal::addCapturesButton(const TabDef &tab, QWidget *page)
{
    if (tab.videoSuffix.isEmpty())
        return;
    auto *button = new QPushButton(capturesCaption, page);
    button->setObjectName(u"btn_capturas"_s + tab.videoSuffix);
    button->setGeometry(capturesButtonGeometry(tab));
    button->setToolTip(u"Escolher quadros do vídeo e salvá-los como capturas de tela"_s);
    button->show();
    connect(button, &QPushButton::clicked, this, &Tfrm_principal::openCaptures);
}

void Tfrm_principal::mnu_capturasClick()
{
    const TabDef *tab = currentTab();
    if (!tab || tab->videoSuffix.isEmpty()) {
        effects::messages().show(MessageIcon::Information, windowTitle(),
                                 u"As capturas do vídeo servem às abas "_s
                                     + tabCaptionsWhere([](const TabDef &t) { return !t.videoSuffix.isEmpty(); })
                                     + u'.');
        return;
    }
    openCaptures();
}

// The video chosen for the video fill-in, or one the member picks now.
void Tfrm_principal::openCaptures()
{
    QString video = m_videoInfo.lastFile();
    if (video.isEmpty() || !QFileInfo(video).isFile()) {
        video = effects::files().openFileName(
            this, u"Selecione um arquivo de video"_s, video,
            u"Vídeos (*.mkv *.avi *.mp4 *.m4v *.mov *.wmv *.mpg *.mpeg *.ts *.webm *.ogv *.flv);;Todos os arquivos (*)"_s);
        if (video.isEmpty())
            return;
    }
    if (!m_capturesWindow) {
        m_capturesWindow = new Tfrm_capturas(this);
        // "Enviar e preencher": the saved frames go up into the screenshot
        // fields of the tab the captures were opened from.
        connect(m_capturesWindow, &Tfrm_capturas::framesSaved, this, [this](const QStringList &files) {
            if (m_capturesTab)
                m_tabs->setCurrentIndex(m_capturesTab->index);
            uploadAndFill(files);
        });
    }
    m_capturesTab = currentTab();
    if (!m_capturesWindow->start(video))
        return;
    m_capturesWindow->show();
    m_capturesWindow->raise();
    m_capturesWindow->activateWindow();
}
