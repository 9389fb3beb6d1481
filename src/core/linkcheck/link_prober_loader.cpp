#include "core/linkcheck/link_prober_loader.h"

#include "core/modules/module_loader.h"

CreateLinkProberFunction loadLinkProberModule(QString *error)
{
    return reinterpret_cast<CreateLinkProberFunction>(
        resolveModuleSymbol(networkModule, createLinkProberSymbol, error));
}

bool linkProberModuleLoaded()
{
    return moduleLoaded(networkModule);
}
