#include "core/frames/frames_loader.h"

#include "core/modules/module_loader.h"

// The module table lists the function asked for here.
static_assert(moduleHasEntry(RunTimeModule::Frames, openVideoSymbol));

OpenVideoFunction loadFramesModule(QString *error)
{
    return reinterpret_cast<OpenVideoFunction>(resolveModuleSymbol(RunTimeModule::Frames, openVideoSymbol, error));
}
