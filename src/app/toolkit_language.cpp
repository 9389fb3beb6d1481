/*
 * Makes Brazilian Portuguese the default locale, then loads and installs Qt's own qtbase
 * translation for it from the given folder or Qt's translations folder.
 */
#include "app/toolkit_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

bool installToolkitLanguage(QCoreApplication &app, const QString &folder)
{
    const QLocale brazilian(QLocale::Portuguese, QLocale::Brazil);
    // Dates and sizes in the file dialogs follow the interface's language.
    QLocale::setDefault(brazilian);
    const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    auto *translator = new QTranslator(&app);
    // The translator is parented to the app, so a loaded one lives as long as it; a failed load is
    // deleted at once.
    if (!translator->load(brazilian, u"qtbase"_s, u"_"_s, from)) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
