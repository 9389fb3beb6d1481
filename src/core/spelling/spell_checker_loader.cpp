#include "core/spelling/spell_checker_loader.h"

#include "core/modules/module_loader.h"

// The module table lists the function asked for here.
static_assert(moduleHasEntry(RunTimeModule::Spelling, createSpellCheckerSymbol));

CreateSpellCheckerFunction loadSpellCheckerModule(QString *error)
{
    return reinterpret_cast<CreateSpellCheckerFunction>(
        resolveModuleSymbol(RunTimeModule::Spelling, createSpellCheckerSymbol, error));
}
