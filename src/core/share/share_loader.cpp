#include "core/share/share_loader.h"

#include "core/modules/module_loader.h"

// The module table lists the function asked for here.
static_assert(moduleHasEntry(RunTimeModule::Torrent, makeShareSymbol));

MakeShareFunction loadShareModule(QString *error)
{
    return reinterpret_cast<MakeShareFunction>(resolveModuleSymbol(RunTimeModule::Torrent, makeShareSymbol, error));
}
