/*
 * Gives a module's name from its table row as a QString, read as Latin-1.
 */
#include "core/modules/module_table.h"

QString moduleName(RunTimeModule module)
{
    const std::string_view name = moduleRow(module).name;
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}
