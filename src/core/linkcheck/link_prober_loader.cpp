/*
 * Resolves the prober factory from the network module through the shared module loader, and words
 * that module's load failures.
 */
#include "core/linkcheck/link_prober_loader.h"

#include "core/modules/module_loader.h"

// The module table lists the function asked for here.
static_assert(moduleHasEntry(RunTimeModule::Network, createLinkProberSymbol));

CreateLinkProberFunction loadLinkProberModule(QString *error)
{
    return reinterpret_cast<CreateLinkProberFunction>(
        resolveModuleSymbol(RunTimeModule::Network, createLinkProberSymbol, error));
}

QString networkModuleFailure(const QString &error)
{
    return QStringLiteral("o módulo de rede do programa não pôde ser carregado: ") + error;
}

QString networkModuleFailureSentence(const QString &error)
{
    QString sentence = networkModuleFailure(error);
    // The prefix is never empty, so index 0 exists: "o módulo…" becomes "O módulo…".
    sentence[0] = sentence[0].toUpper();
    return sentence;
}

bool linkProberModuleLoaded()
{
    return moduleLoaded(RunTimeModule::Network);
}
