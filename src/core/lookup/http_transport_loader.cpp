#include "core/lookup/http_transport_loader.h"

#include "core/link_prober_loader.h"
#include "core/module_loader.h"

CreateHttpTransportFunction loadHttpTransportModule(QString *error)
{
    return reinterpret_cast<CreateHttpTransportFunction>(
        resolveModuleSymbol(linkCheckModule, createHttpTransportSymbol, error));
}
