// The main window's side of crash recovery: the changed tabs' forms kept
// while the program runs, and offered back after a session that did not end
// cleanly.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

#include "app/gerador.h"
#include "core/form_recovery.h"
#include "core/tabs/tabs.h"
#include "core/text_file.h"
#include "ui/effects.h"

namespace {

using namespace Qt::StringLiterals;

QString tabCaptions(const QStringList &files)
{
    QStringList captions;
    for (const QString &file : files) {
        if (const TabDef *tab = findTab(QFileInfo(file).completeBaseName()))
            captions.append(tab->caption);
    }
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
    const QStringList files = recovery::leftFiles(m_autoSaver->folder());
    if (files.isEmpty())
        return;
    const QString question = u"O programa não foi encerrado corretamente da última vez.\n\n"
                             "Deseja restaurar os formulários que estavam sendo preenchidos ("_s
        + tabCaptions(files) + u")?"_s;
    if (!effects::messages().confirm(u"Recuperar formulários"_s, question)) {
        m_autoSaver->clear();
        return;
    }
    // The last one written is loaded last, so its tab is the one shown.
    QStringList problems;
    for (const QString &file : files) {
        const TabDef *tab = nullptr;
        QJsonObject fields;
        QString error;
        if (readFormFile(file, tab, fields, error)) {
            loadForm(*tab, fields);
            continue;
        }
        // Kept aside, not lost, and not offered again.
        const QString aside = file + u".ilegivel"_s;
        QFile::remove(aside);
        QFile::rename(file, aside);
        problems.append(withFullStop(error) + u" O arquivo foi guardado como "_s + aside + u'.');
    }
    if (!problems.isEmpty())
        effects::messages().show(MessageIcon::Warning, windowTitle(), problems.join(u"\n\n"_s));
}
