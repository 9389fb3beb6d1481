// One first load of the link-check module in a process that has no QtNetwork
// yet, as the program's first "Verificar links" pays it: opening the module
// (and QtNetwork with it) and making its prober. Prints milliseconds; run by
// bench_link_check once per run.
#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <memory>

#include "core/linkcheck/link_prober_loader.h"
#include "core/modules/module_loader.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1)
        setModuleFileForTests(RunTimeModule::Network, QString::fromLocal8Bit(argv[1]));
    QElapsedTimer timer;
    timer.start();
    QString error;
    const CreateLinkProberFunction create = loadLinkProberModule(&error);
    if (!create) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const double loaded = timer.nsecsElapsed() / 1e6;
    const LinkProbeLimits limits;
    const LinkProbeEvents events;
    std::unique_ptr<LinkProber> prober(create(&limits, &events));
    std::printf("%.3f %.3f\n", loaded, timer.nsecsElapsed() / 1e6);
    return 0;
}
