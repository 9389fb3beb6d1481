#include "core/share/share_loader.h"

#include "core/modules/module_loader.h"

// The module table lists the function asked for here.
static_assert(moduleHasEntry(RunTimeModule::Torrent, makeShareSymbol));

MakeShareFunction loadShareModule(QString *error)
{
    const Result<QFunctionPointer> found = resolveModuleSymbol(RunTimeModule::Torrent, makeShareSymbol);
    if (!found) {
        *error = found.error();
        return nullptr;
    }
    return reinterpret_cast<MakeShareFunction>(*found);
}
