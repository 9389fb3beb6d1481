// The "Formulário" menu: a tab's form saved to and opened from a form file,
// the compose command's format. It stands after the other menus, so none of
// their items moves.
#include <QAction>
#include <QDateTime>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

#include "app/gerador.h"
#include "app/menu_items.h"
#include "core/form/form_file.h"
#include "core/form/form_writer.h"
#include "core/post/generation.h"
#include "core/form/recent_forms.h"
#include "core/tabs/tabs.h"
#include "core/files/text_file.h"
#include "ui/effects.h"

namespace {

using namespace Qt::StringLiterals;

const QString formFilter = u"Formulários (*.json)"_s;

// The file's fields less the Geral ones: the settings stay the machine's own.
QJsonObject tabFieldsOf(const QByteArray &json)
{
    QJsonObject fields = QJsonDocument::fromJson(json).object().value(u"fields").toObject();
    for (const FieldDef &general : generalFields())
        fields.remove(general.name);
    return fields;
}

} // namespace

void Tfrm_principal::buildFormMenu(QMenuBar *bar)
{
    QMenu *menu = bar->addMenu(u"Formulário"_s);
    menu->setObjectName(u"mnu_formulario"_s);
    menu->menuAction()->setObjectName(u"mnu_formulario"_s);
    addNamedAction(menu, u"mnu_abrirform"_s, u"Abrir formulário..."_s, this, &Tfrm_principal::mnu_abrirformClick,
                   QKeySequence::Open);
    addNamedAction(menu, u"mnu_salvarform"_s, u"Salvar formulário..."_s, this, &Tfrm_principal::mnu_salvarformClick,
                   QKeySequence::Save);
    QMenu *recentes = menu->addMenu(u"Recentes"_s);
    recentes->setObjectName(u"mnu_recentes"_s);
    // Listed when opened, so start-up reads no folder.
    connect(recentes, &QMenu::aboutToShow, this, [this, recentes] { fillRecentMenu(recentes); });
    addLookupItems(menu);
    addUploadItems(menu);
    addCapturesItem(menu);
    addShareItem(menu);
    addReleaseItems(menu);
}

void Tfrm_principal::fillRecentMenu(QMenu *menu)
{
    menu->clear();
    const QString folder = recent::defaultFolder();
    for (const TabDef *tab : contentTabs()) {
        const QList<recent::Entry> entries = recent::entries(folder, *tab);
        if (entries.isEmpty())
            continue;
        menu->addSection(tab->caption);
        for (const recent::Entry &entry : entries) {
            // "&" is text here, not the mark of a shortcut letter.
            QString caption = recent::describe(entry, *tab);
            caption.replace(u'&', u"&&"_s);
            connect(menu->addAction(caption), &QAction::triggered, this,
                    [this, path = entry.path] { openFormFile(path); });
        }
    }
    if (menu->isEmpty())
        menu->addAction(u"(nenhum)"_s)->setEnabled(false);
}

void Tfrm_principal::rememberForm(const TabDef &tab)
{
    // A copy that cannot be written costs the member nothing: the post is out.
    markFormKept(tab);
    const QString error = recent::remember(recent::defaultFolder(), tab, m_form, QDateTime::currentDateTime());
    if (!error.isEmpty())
        qWarning().noquote() << error;
}

const TabDef *Tfrm_principal::currentTab() const
{
    const int index = m_tabs->currentIndex();
    for (const TabDef *tab : contentTabs()) {
        if (tab->index == index)
            return tab;
    }
    return nullptr;
}

void Tfrm_principal::mnu_abrirformClick()
{
    const QString path = effects::files().openFileName(this, u"Abrir formulário"_s, QString(), formFilter);
    if (!path.isEmpty())
        openFormFile(path);
}

bool Tfrm_principal::readFormFile(const QString &path, const TabDef *&tab, QJsonObject &fields,
                                  QString &error) const
{
    const QByteArray json = readWholeFile(path, &error);
    FormFile checked;
    if (error.isEmpty() && !parseFormFile(json, checked, error))
        error = u"Formulário inválido ("_s + path + u"): "_s + error;
    if (!error.isEmpty())
        return false;
    tab = checked.tab;
    fields = tabFieldsOf(json);
    return true;
}

bool Tfrm_principal::openFormFile(const QString &path)
{
    const TabDef *tab = nullptr;
    QJsonObject fields;
    QString error;
    if (!readFormFile(path, tab, fields, error)) {
        effects::messages().show(MessageIcon::Error, windowTitle(), withFullStop(error));
        return false;
    }
    if (hasUnsavedTyping(*tab)) {
        m_tabs->setCurrentIndex(tab->index);
        const QString question = u"A aba "_s + tab->caption
            + u" tem dados que não foram salvos nem gerados.\n\nDeseja substituí-los pelo formulário aberto?"_s;
        if (!effects::messages().confirmOrCancel(u"Abrir formulário"_s, question, u"Substituir"_s))
            return false;
    }
    loadForm(*tab, fields);
    return true;
}

void Tfrm_principal::loadForm(const TabDef &tab, const QJsonObject &fields)
{
    m_tabs->setCurrentIndex(tab.index);
    buildTab(tab.index);
    // From the tab's start state, so the form looks as if the member had
    // filled it in afresh.
    resetTab(tab, m_form);
    applyFormFields(tab, m_form, fields);
    markFormKept(tab);
}

// What the member has typed is kept once the form is opened, saved, cleared
// or its post generated (the recent forms keep it then).
void Tfrm_principal::markFormKept(const TabDef &tab)
{
    m_keptForms.insert(&tab, formFields(tab, m_form));
}

bool Tfrm_principal::hasUnsavedTyping(const TabDef &tab) const
{
    const auto kept = m_keptForms.constFind(&tab);
    // A tab not built yet holds nothing typed.
    return kept != m_keptForms.cend() && formFields(tab, m_form) != *kept;
}

void Tfrm_principal::mnu_salvarformClick()
{
    const TabDef *tab = currentTab();
    if (!tab) {
        effects::messages().show(MessageIcon::Information, windowTitle(),
                                 u"Escolha a aba do formulário que deseja salvar."_s);
        return;
    }
    const QString path =
        effects::files().saveFileName(this, u"Salvar formulário"_s, QString(), formFilter, u"json"_s);
    if (path.isEmpty())
        return;
    const QString error = writeFileAtomically(path, formFileJson(*tab, m_form));
    if (!error.isEmpty()) {
        showErrorBox(error);
        return;
    }
    markFormKept(*tab);
}
