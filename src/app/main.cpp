// The program's entry: the commands without a window run here on QtCore
// alone; the windows (and the picture-writing commands) are a module loaded
// when they are asked for, so a command never pays for the toolkit.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>

#include "core/commands/check_command.h"
#include "core/commands/command_line.h"
#include "core/commands/compose_command.h"
#include "core/text/huge_pages.h"
#include "core/commands/link_check_command.h"
#include "core/commands/lookup_command.h"
#include "core/modules/module_loader.h"
#include "mediainfo/release_video.h"
#include "core/commands/release_command.h"
#include "core/commands/spelling_command.h"
#include "core/files/text_file.h"
#include "core/commands/share_command.h"
#include "core/commands/upload_command.h"

namespace {

using namespace Qt::StringLiterals;

int runCompose(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(applicationTitle());
    QTextStream err(stderr);
    return runComposeCommand(commandArguments(argc, argv).mid(1), err);
}

int runCheck(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(applicationTitle());
    QTextStream out(stdout);
    QTextStream err(stderr);
    return runCheckCommand(commandArguments(argc, argv).mid(1), out, err);
}

int runLookup(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(applicationTitle());
    QTextStream out(stdout);
    QTextStream err(stderr);
    return runLookupCommand(commandArguments(argc, argv).mid(1), out, err);
}

// `release SHEET PATH`: reads a release's own files without a window.
// The video's streams come through MediaInfo, loaded only when the release
// has a video file.
int runRelease(const QStringList &args, QTextStream &out, QTextStream &err)
{
    return release::runReleaseCommand(args, out, err, releaseReadersFor);
}

// `check --links FILE`: the post's addresses, checked without a window.
bool wantsLinkCheck(const QStringList &args)
{
    return args.size() >= 2 && args.first() == u"check" && args.contains(u"--links"_s);
}

// A command without a window whose requests may still be open at its end.
// A request cut off at its deadline may still be streaming its answer into
// Qt's network thread, which the command leaves running and which the
// toolkit's clean-up would wait for (up to 5 s). Everything has been said
// by then: end there.
int runNetworkCommand(int argc, char **argv, int (*command)(const QStringList &, QTextStream &, QTextStream &))
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(applicationTitle());
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int status = command(commandArguments(argc, argv).mid(1), out, err);
    out.flush();
    err.flush();
    std::fflush(nullptr);
    std::_Exit(status);
}

// `check --spelling FILE`: the post's unknown words, without a window.
bool wantsSpellingCheck(const QStringList &args)
{
    return args.size() >= 2 && args.first() == u"check" && args.contains(u"--spelling"_s);
}

// A command without a window that prints its findings.
int runHeadless(int argc, char **argv, int (*command)(const QStringList &, QTextStream &, QTextStream &))
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(applicationTitle());
    QTextStream out(stdout);
    QTextStream err(stderr);
    return command(commandArguments(argc, argv).mid(1), out, err);
}

// --help and --version answer without a display.
bool wantsInformationOnly(const QStringList &args)
{
    for (const QString &a : args) {
        if (a == u"--help" || a == u"-h" || a == u"-?" || a == u"--version" || a == u"-v")
            return true;
    }
    return false;
}

int printInformation(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"rozevuz"_s);
    QCoreApplication::setApplicationVersion(QStringLiteral(ROZEVUZ_VERSION));
    QCommandLineParser parser;
    describeCommandLine(parser);
    parser.process(app);
    return 0;
}

bool hasDisplay()
{
#ifdef Q_OS_WIN
    return true; // Windows always has its desktop
#endif
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb") && !platform.startsWith("wayland"))
        return true;
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// The windows module's two functions, as its row in the module table lists them.
constexpr char windowsEntry[] = "rozevuz_windows_main";
constexpr char shotsEntry[] = "rozevuz_shots_main";
static_assert(moduleHasEntry(RunTimeModule::Windows, windowsEntry));
static_assert(moduleHasEntry(RunTimeModule::Windows, shotsEntry));

// Runs `entry` of the windows module, which makes its own application; the
// program ends with `missingStatus` when the module cannot be opened.
int runInWindowsModule(const char *entry, int argc, char **argv, int missingStatus)
{
    QString error;
    const auto run = reinterpret_cast<int (*)(int, char **)>(resolveModuleSymbol(RunTimeModule::Windows, entry, &error, SymbolSearch::OwnLibrariesFirst));
    if (!run) {
        std::fprintf(stderr, "rozevuz: as janelas do programa não puderam ser abertas (%s); reinstale o programa.\n",
                     qPrintable(error));
        return missingStatus;
    }
    return run(argc, argv);
}

} // namespace

int main(int argc, char **argv)
{
    reserveStandardStreams();
    mapLargeBuffersApart();
    const QStringList args = commandArguments(argc, argv);
    if (!args.isEmpty() && args.first() == u"compose")
        return runCompose(argc, argv);
    if (!args.isEmpty() && args.first() == u"lookup")
        return runLookup(argc, argv);
    if (!args.isEmpty() && args.first() == u"upload")
        return runNetworkCommand(argc, argv, runUploadCommand);
    if (!args.isEmpty() && args.first() == u"release")
        return runHeadless(argc, argv, runRelease);
    if (!args.isEmpty() && args.first() == u"torrent")
        return runHeadless(argc, argv, runTorrentCommand);
    if (!args.isEmpty() && args.first() == u"ed2k")
        return runHeadless(argc, argv, runEd2kCommand);
    if (!args.isEmpty() && args.first() == u"shots")
        // As every command: 3 when a module it needs cannot be loaded.
        return runInWindowsModule(shotsEntry, argc, argv, 3);
    if (wantsLinkCheck(args))
        return runNetworkCommand(argc, argv, runLinkCheckCommand);
    if (wantsSpellingCheck(args))
        return runHeadless(argc, argv, runSpellingCheckCommand);
    if (!args.isEmpty() && args.first() == u"check")
        return runCheck(argc, argv);
    if (wantsInformationOnly(args))
        return printInformation(argc, argv);
    if (!hasDisplay()) {
        std::fputs("rozevuz: nenhuma tela gráfica disponível (DISPLAY não definido); "
                   "use \"rozevuz compose\" para gerar posts sem janela.\n",
                   stderr);
        return 1;
    }
    return runInWindowsModule(windowsEntry, argc, argv, 1);
}
