#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>

#include "app/app_windows.h"
#include "captures/shots_command.h"
#include "core/check_command.h"
#include "app/decorations.h"
#include "core/compose_command.h"
#include "core/link_check_command.h"
#include "core/lookup/lookup_command.h"
#include "core/upload/upload_command.h"
#include "core/spelling_command.h"
#include "core/text_file.h"
#include "app/gerador.h"
#include "app/single_instance.h"
#include "core/form_recovery.h"
#include "app/toolkit_language.h"
#include "ui/crisp_frames.h"

namespace {

using namespace Qt::StringLiterals;

const QString appTitle = u"Rozevuz id Arurora - Kalvora"_s;

QStringList arguments(int argc, char **argv)
{
    QStringList list;
    for (int i = 1; i < argc; ++i)
        list.append(QString::fromLocal8Bit(argv[i]));
    return list;
}

void describe(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        u"Gerador de tópicos do fórum Kalvora.\n\n"
        "Sem argumentos, abre a janela principal.\n"
        "  rozevuz open FORMULARIO.json                 abre a janela com o formulário preenchido\n"
        "  rozevuz compose FORMULARIO.json [-o SAIDA]   gera o post sem janela (\"-o -\": saída padrão)\n"
        "  rozevuz check ARQUIVO                        confere as tags e o tamanho de um post\n"
        "  rozevuz check --links ARQUIVO                verifica cada endereço do post\n"
        "  rozevuz check --spelling ARQUIVO             lista as palavras que o dicionário não conhece\n"
        "  rozevuz lookup ABA BUSCA [--season N] [-o FORMULARIO.json]\n"
        "                                               busca os dados no TMDB e grava um formulário\n"
        "  rozevuz upload ARQUIVO...                    envia imagens e escreve um endereço conferido por linha\n"
        "  rozevuz shots VIDEO [-n N] -o PASTA          grava N capturas do vídeo (4 sem -n) em PNG"_s);
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({u"quit-after-start"_s, u"Abre a janela principal e sai assim que ela aparecer pronta."_s});
}

int runCompose(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(appTitle);
    QTextStream err(stderr);
    return runComposeCommand(arguments(argc, argv).mid(1), err);
}

int runCheck(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(appTitle);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return runCheckCommand(arguments(argc, argv).mid(1), out, err);
}

int runLookup(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(appTitle);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return runLookupCommand(arguments(argc, argv).mid(1), out, err);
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
    QCoreApplication::setApplicationName(appTitle);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int status = command(arguments(argc, argv).mid(1), out, err);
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
    QCoreApplication::setApplicationName(appTitle);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return command(arguments(argc, argv).mid(1), out, err);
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
    describe(parser);
    parser.process(app);
    return 0;
}

bool hasDisplay()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb") && !platform.startsWith("wayland"))
        return true;
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

int runWindows(int argc, char **argv)
{
    // No Qt::AA_ShareOpenGLContexts here: it makes every start create an
    // OpenGL context (about 60 MiB and twice the start-up time, measured). The
    // browser's module sets up the shared context when it is first loaded.
    QApplication app(argc, argv);
    // Memos keep all four frame lines at fractional scales such as 150 %.
    QApplication::setStyle(new CrispFrameStyle);
    QApplication::setApplicationName(appTitle);
    QApplication::setApplicationVersion(QStringLiteral(ROZEVUZ_VERSION));
    // Ties the windows to the menu entry (Wayland's app id, the desktop's task list).
    QGuiApplication::setDesktopFileName(QStringLiteral(ROZEVUZ_APP_ID));
    QApplication::setWindowIcon(applicationIcon());
    QCommandLineParser parser;
    describe(parser);
    parser.process(app);
    // Before the first box: even "already running" has a Portuguese OK.
    installToolkitLanguage(app);

    const QStringList positional = parser.positionalArguments();
    const bool opening = !positional.isEmpty() && positional.first() == u"open";
    if (opening && positional.size() != 2) {
        std::fputs("rozevuz open: informe um arquivo de formulário (rozevuz open FORMULARIO.json)\n", stderr);
        return 2;
    }
    const QString formToOpen = opening ? QFileInfo(positional.at(1)).absoluteFilePath() : QString();

    SingleInstance guard(u"MysampleAppMutex"_s);
    const bool only = guard.acquire();
    if (!guard.notice().isEmpty())
        std::fprintf(stderr, "rozevuz: %s\n", qPrintable(guard.notice()));
    if (guard.unavailable())
        return 1;
    if (!only) {
        // A form for the running window goes there, without the message.
        if (formToOpen.isEmpty() || !guard.askRunningInstanceToOpen(formToOpen))
            refuseSecondStart(guard);
        return 0;
    }

    AppWindows windows;
    Tfrm_principal *window = windows.frm_principal;
    QObject::connect(&guard, &SingleInstance::raiseRequested, window, &Tfrm_principal::restoreAndRaise);
    QObject::connect(&guard, &SingleInstance::openRequested, window, &Tfrm_principal::openFormFile);
    if (parser.isSet(u"quit-after-start"_s)) {
        // Measures start-up alone: no question, and the forms left by a
        // crash stay for the next start.
        window->keepFormsForRecovery(recovery::defaultFolder());
        QObject::connect(window, &Tfrm_principal::firstShown, &app, &QCoreApplication::quit);
    } else {
        window->beginSession(formToOpen);
    }
    window->show();
    return app.exec();
}

} // namespace

int main(int argc, char **argv)
{
    reserveStandardStreams();
    const QStringList args = arguments(argc, argv);
    if (!args.isEmpty() && args.first() == u"compose")
        return runCompose(argc, argv);
    if (!args.isEmpty() && args.first() == u"lookup")
        return runLookup(argc, argv);
    if (!args.isEmpty() && args.first() == u"upload")
        return runNetworkCommand(argc, argv, runUploadCommand);
    if (!args.isEmpty() && args.first() == u"shots")
        return runHeadless(argc, argv, runShotsCommand);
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
    return runWindows(argc, argv);
}
