#pragma once

#include <QString>

#include "core/linkcheck/link_probe.h"
#include "core/modules/module_table.h"

// Opens the network module the first time it is asked for and keeps it
// open. On failure, returns null and says why in `error`.
CreateLinkProberFunction loadLinkProberModule(QString *error);

// Whether the module is open in this process already.
bool linkProberModuleLoaded();

// The one wording of a network module that could not be loaded, for the
// link check, the lookups and the uploads alike: "o módulo de rede do
// programa não pôde ser carregado: <error>". A message that opens with it
// takes it as a sentence (capital first letter).
QString networkModuleFailure(const QString &error);
QString networkModuleFailureSentence(const QString &error);
