#include "core/link_prober_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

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
    if (factory)
        return factory;
    // The library stays loaded until the program ends: probers made by it may live that long.
    auto *library = new QLibrary(modulePath());
    factory = reinterpret_cast<CreateLinkProberFunction>(library->resolve(createLinkProberSymbol));
    if (!factory) {
        *error = library->errorString();
        delete library;
    }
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
