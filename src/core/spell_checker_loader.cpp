/*
 * Resolves the spelling module's entry point by symbol name and casts it to the factory's function
 * type.
 */
#include "core/spell_checker_loader.h"

#include "core/module_loader.h"

CreateSpellCheckerFunction loadSpellCheckerModule(QString *error)
{
    return reinterpret_cast<CreateSpellCheckerFunction>(
        resolveModuleSymbol(spellingModule, createSpellCheckerSymbol, error));
}
