#include "core/share/share_loader.h"

#include "core/modules/module_loader.h"

// The module table lists the function asked for here.
static_assert(moduleHasEntry(RunTimeModule::Torrent, makeShareSymbol));

Result<MakeShareFunction> loadShareModule()
{
    return moduleFunction<MakeShareFunction>(RunTimeModule::Torrent, makeShareSymbol);
}
