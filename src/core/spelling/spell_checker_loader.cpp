#include "core/spelling/spell_checker_loader.h"

#include "core/modules/module_loader.h"

CreateSpellCheckerFunction loadSpellCheckerModule(QString *error)
{
    return reinterpret_cast<CreateSpellCheckerFunction>(
        resolveModuleSymbol(spellingModule, createSpellCheckerSymbol, error));
}
