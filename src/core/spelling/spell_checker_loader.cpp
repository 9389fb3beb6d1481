#include "core/spelling/spell_checker_loader.h"

#include "core/modules/module_loader.h"

// The module table lists the function asked for here.
static_assert(moduleHasEntry(RunTimeModule::Spelling, createSpellCheckerSymbol));

Result<CreateSpellCheckerFunction> loadSpellCheckerModule()
{
    return moduleFunction<CreateSpellCheckerFunction>(RunTimeModule::Spelling, createSpellCheckerSymbol);
}
