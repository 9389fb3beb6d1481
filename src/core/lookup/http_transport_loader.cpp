#include "core/lookup/http_transport_loader.h"

#include "core/linkcheck/link_prober_loader.h"
#include "core/modules/module_loader.h"

CreateHttpTransportFunction loadHttpTransportModule(QString *error)
{
    return reinterpret_cast<CreateHttpTransportFunction>(
        resolveModuleSymbol(networkModule, createHttpTransportSymbol, error));
}
