#include "core/lookup/http_transport_loader.h"

#include "core/linkcheck/link_prober_loader.h"
#include "core/modules/module_loader.h"

// The module table lists the function asked for here.
static_assert(moduleHasEntry(RunTimeModule::Network, createHttpTransportSymbol));

CreateHttpTransportFunction loadHttpTransportModule(QString *error)
{
    return reinterpret_cast<CreateHttpTransportFunction>(
        resolveModuleSymbol(RunTimeModule::Network, createHttpTransportSymbol, error));
}
