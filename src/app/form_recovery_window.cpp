// The main window's side of crash recovery: the changed tabs' forms kept
// while the program runs, and offered back after a session that did not end
// cleanly.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QTabWidget>

#include <algorithm>

#include "app/gerador.h"
#include "core/form/form_recovery.h"
#include "core/form/form_writer.h"
#include "core/tabs/tabs.h"
#include "core/files/text_file.h"
#include "ui/effects.h"

namespace {

using namespace Qt::StringLiterals;

// The tabs of the files, in the window's order; files that name no tab are
// left out here and found out when they are read.
QList<const TabDef *> tabsOf(const QStringList &files)
{
    QList<const TabDef *> tabs;
    for (const QString &file : files) {
        if (const TabDef *tab = findTab(QFileInfo(file).completeBaseName()))
            tabs.append(tab);
    }
    std::sort(tabs.begin(), tabs.end(), [](const TabDef *a, const TabDef *b) { return a->index < b->index; });
    return tabs;
}

QString captionsOf(const QList<const TabDef *> &tabs)
{
    QStringList captions;
    for (const TabDef *tab : tabs)
        captions.append(tab->caption);
    return captions.join(u", "_s);
}

} // namespace

// Only a session that has offered the forms left before lets them go: one
// that never asked (started only to be measured) leaves them for the next.
Tfrm_principal::~Tfrm_principal()
{
    if (m_autoSaver && m_recoveryOffered)
        m_autoSaver->clear();
    // A control losing the focus runs its reaction on the form, which goes
    // before the controls do: the focus leaves now, while the form is here.
    if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
}

void Tfrm_principal::keepFormsForRecovery(const QString &folder)
{
    delete m_autoSaver;
    m_autoSaver = new AutoSaver(folder, [this](const TabDef &tab) { return captureForm(tab, m_form); }, this);
}

// Nothing is saved before the forms left by the last session have been
// offered: a save would write over them.
void Tfrm_principal::beginSession(const QString &formToOpen)
{
    keepFormsForRecovery(recovery::defaultFolder());
    connect(this, &Tfrm_principal::firstShown, this, [this, formToOpen] {
        offerRecovery();
        if (!formToOpen.isEmpty())
            openFormFile(formToOpen);
    });
}

void Tfrm_principal::noteFormChanged(const TabDef &tab)
{
    if (m_autoSaver && m_recoveryOffered)
        m_autoSaver->noteChange(tab);
}

void Tfrm_principal::offerRecovery()
{
    if (!m_autoSaver || m_recoveryOffered)
        return;
    m_recoveryOffered = true;
    QStringList files = recovery::leftFiles(m_autoSaver->folder());
    // A tab that was changed and then cleared holds nothing to bring back.
    files.removeIf([this](const QString &file) {
        const TabDef *tab = nullptr;
        QJsonObject fields;
        QString error;
        if (!readFormFile(file, tab, fields, error) || fields != openingFields(*tab))
            return false;
        QFile::remove(file);
        return true;
    });
    if (files.isEmpty())
        return;
    const QString question = u"O programa não foi encerrado corretamente da última vez.\n\n"
                             "Deseja restaurar os formulários que estavam sendo preenchidos ("_s
        + captionsOf(tabsOf(files)) + u")?"_s;
    if (!effects::messages().confirm(u"Recuperar formulários"_s, question)) {
        m_autoSaver->clear();
        return;
    }
    const QString front = recovery::lastWritten(files);
    const TabDef *frontTab = nullptr;
    QStringList problems;
    for (const QString &file : files) {
        const TabDef *tab = nullptr;
        QJsonObject fields;
        QString error;
        // Only the tab that the question named for this file is filled.
        const TabDef *named = findTab(QFileInfo(file).completeBaseName());
        if (readFormFile(file, tab, fields, error) && tab != named)
            error = u"O arquivo "_s + file + u" não é um formulário da aba "_s
                + (named ? named->caption : QFileInfo(file).completeBaseName());
        if (error.isEmpty()) {
            loadForm(*tab, fields);
            // Brought back, not saved: opening another form over it asks first.
            m_keptForms.insert(tab, openingFields(*tab));
            if (file == front)
                frontTab = tab;
            continue;
        }
        // Kept aside, not lost, and not offered again.
        const QString aside = file + u".ilegivel"_s;
        QFile::remove(aside);
        QFile::rename(file, aside);
        problems.append(withFullStop(error) + u" O arquivo foi guardado como "_s + aside + u'.');
    }
    // In front, the tab the member was working on.
    if (frontTab)
        m_tabs->setCurrentIndex(frontTab->index);
    if (!problems.isEmpty())
        effects::messages().show(MessageIcon::Warning, windowTitle(), problems.join(u"\n\n"_s));
}
