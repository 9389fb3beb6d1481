#include "core/share/share_loader.h"

#include "core/modules/module_loader.h"

MakeShareFunction loadShareModule(QString *error)
{
    return reinterpret_cast<MakeShareFunction>(resolveModuleSymbol(shareModule, makeShareSymbol, error));
}
