// "Manual" in the Ajuda menu, after its other items: the member's manual, a
// local page shipped and installed with the program, in the default browser.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QUrl>

#include "app/gerador.h"
#include "app/menu_items.h"
#include "ui/effects.h"

using namespace Qt::StringLiterals;

namespace {

QString &manualFolderOverride()
{
    static QString folder;
    return folder;
}

// Where the manual is, in the order the modules are looked for: beside the
// executable (the build tree, a portable copy), then in the data folder of
// the executable's own prefix, so an installed tree works under any prefix.
QStringList manualFolders()
{
    if (!manualFolderOverride().isEmpty())
        return {manualFolderOverride()};
    const QDir beside(QCoreApplication::applicationDirPath());
    return {beside.filePath(u"manual"_s),
            QDir::cleanPath(beside.filePath(QStringLiteral(ROZEVUZ_MANUAL_DIR_FROM_BIN)))};
}

} // namespace

QString Tfrm_principal::manualPage()
{
    for (const QString &folder : manualFolders()) {
        const QFileInfo page(QDir(folder).filePath(u"index.html"_s));
        if (page.isFile())
            return page.absoluteFilePath();
    }
    return {};
}

void Tfrm_principal::setManualFolderForTests(const QString &folder)
{
    manualFolderOverride() = folder;
}

void Tfrm_principal::addManualItem(QMenu *menu)
{
    addNamedAction(menu, u"mnu_manual"_s, u"Manual"_s, this, &Tfrm_principal::mnu_manualClick);
}

void Tfrm_principal::mnu_manualClick()
{
    const QString page = manualPage();
    if (page.isEmpty()) {
        effects::messages().show(MessageIcon::Warning, windowTitle(),
                                 u"O manual não foi encontrado junto do programa ("_s
                                     + QDir::toNativeSeparators(manualFolders().join(u", "_s)) + u")."_s);
        return;
    }
    effects::urls().open(QUrl::fromLocalFile(page));
}
