#include "core/lookup/http_transport_loader.h"

#include "core/kept_library.h"

using namespace Qt::StringLiterals;

namespace {

QString moduleOverride;
CreateHttpTransportFunction factory = nullptr;

} // namespace

CreateHttpTransportFunction loadHttpTransportModule(QString *error)
{
    if (!factory) {
        // The lookups share the link check's module: one module carries the
        // program's requests.
        factory = reinterpret_cast<CreateHttpTransportFunction>(resolveInKeptLibrary(
            moduleBesideExecutable(u"rozevuz_linkcheck"_s, moduleOverride), createHttpTransportSymbol, error));
    }
    return factory;
}

void setHttpTransportModuleForTests(const QString &fileName)
{
    moduleOverride = fileName;
    factory = nullptr;
}
