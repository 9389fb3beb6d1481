#include "core/linkcheck/link_prober_loader.h"

#include "core/modules/module_loader.h"

// The module table lists the function asked for here.
static_assert(moduleHasEntry(RunTimeModule::Network, createLinkProberSymbol));

CreateLinkProberFunction loadLinkProberModule(QString *error)
{
    return reinterpret_cast<CreateLinkProberFunction>(
        resolveModuleSymbol(RunTimeModule::Network, createLinkProberSymbol, error));
}

bool linkProberModuleLoaded()
{
    return moduleLoaded(RunTimeModule::Network);
}
