#include "core/frames/frames_loader.h"

#include "core/modules/module_loader.h"

OpenVideoFunction loadFramesModule(QString *error)
{
    return reinterpret_cast<OpenVideoFunction>(resolveModuleSymbol(framesModule, openVideoSymbol, error));
}
