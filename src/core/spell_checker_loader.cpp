#include "core/spell_checker_loader.h"

#include <QCoreApplication>
#include <QDir>

#include "core/kept_library.h"

using namespace Qt::StringLiterals;

namespace {

QString moduleOverride;
CreateSpellCheckerFunction factory = nullptr;

const QString moduleBaseName = u"rozevuz_spelling"_s;

QStringList moduleCandidates()
{
    if (!moduleOverride.isEmpty())
        return {moduleOverride};
    const QDir dir(QCoreApplication::applicationDirPath());
    return {dir.filePath(moduleBaseName),
            QDir::cleanPath(dir.filePath(QStringLiteral(ROZEVUZ_MODULES_INSTALLED_DIR) + u'/' + moduleBaseName))};
}

} // namespace

CreateSpellCheckerFunction loadSpellCheckerModule(QString *error)
{
    if (factory)
        return factory;
    QStringList reasons;
    // The library stays loaded until the program ends: checkers made by it may live that long.
    for (const QString &candidate : moduleCandidates()) {
        QString reason;
        factory = reinterpret_cast<CreateSpellCheckerFunction>(
            resolveInKeptLibrary(candidate, createSpellCheckerSymbol, &reason));
        if (factory)
            return factory;
        reasons.append(reason);
    }
    *error = reasons.join(u"; ");
    return nullptr;
}

void setSpellCheckerModuleForTests(const QString &fileName)
{
    moduleOverride = fileName;
    factory = nullptr;
}
