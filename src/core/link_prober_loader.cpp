/*
 * Opens the link-check module once and caches its factory in a file-scope pointer, which
 * setLinkProberModuleForTests clears as it names another file; modulePath picks that file or the
 * one beside the executable.
 */
#include "core/link_prober_loader.h"

#include <QCoreApplication>
#include <QDir>

#include "core/kept_library.h"

using namespace Qt::StringLiterals;

namespace {

QString moduleOverride;
CreateLinkProberFunction factory = nullptr;

QString modulePath()
{
    if (!moduleOverride.isEmpty())
        return moduleOverride;
    return QDir(QCoreApplication::applicationDirPath()).filePath(u"rozevuz_linkcheck"_s);
}

} // namespace

CreateLinkProberFunction loadLinkProberModule(QString *error)
{
    // A failed load leaves the pointer null, so each later call tries the file again.
    if (factory)
        return factory;
    // The library stays loaded until the program ends: probers made by it may live that long.
    factory = reinterpret_cast<CreateLinkProberFunction>(
        resolveInKeptLibrary(modulePath(), createLinkProberSymbol, error));
    return factory;
}

bool linkProberModuleLoaded()
{
    return factory != nullptr;
}

void setLinkProberModuleForTests(const QString &fileName)
{
    moduleOverride = fileName;
    factory = nullptr;
}
