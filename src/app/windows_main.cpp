// The windows of the program and the commands that draw pictures: a module
// of its own, so that the commands without a window start with QtCore alone
// and never load the toolkit's widgets, fonts and display libraries.
#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

#include "app/app_windows.h"
#include "app/decorations.h"
#include "app/gerador.h"
#include "app/single_instance.h"
#include "app/toolkit_language.h"
#include "captures/shots_command.h"
#include "core/commands/command_line.h"
#include "core/form/form_recovery.h"
#include "ui/crisp_frames.h"

namespace {

using namespace Qt::StringLiterals;

int runWindows(int argc, char **argv)
{
    // No Qt::AA_ShareOpenGLContexts here: it makes every start create an
    // OpenGL context (about 60 MiB and twice the start-up time, measured). The
    // browser's module sets up the shared context when it is first loaded.
    QApplication app(argc, argv);
    // Memos keep all four frame lines at fractional scales such as 150 %.
    QApplication::setStyle(new CrispFrameStyle);
    QApplication::setApplicationName(applicationTitle());
    QApplication::setApplicationVersion(QStringLiteral(ROZEVUZ_VERSION));
    // Ties the windows to the menu entry (Wayland's app id, the desktop's task list).
    QGuiApplication::setDesktopFileName(QStringLiteral(ROZEVUZ_APP_ID));
    QApplication::setWindowIcon(applicationIcon());
    QCommandLineParser parser;
    describeCommandLine(parser);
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

extern "C" Q_DECL_EXPORT int rozevuz_windows_main(int argc, char **argv)
{
    return runWindows(argc, argv);
}

// `shots VIDEO ...`: pictures are written with QtGui, so it runs here.
extern "C" Q_DECL_EXPORT int rozevuz_shots_main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(applicationTitle());
    QTextStream out(stdout);
    QTextStream err(stderr);
    return runShotsCommand(commandArguments(argc, argv).mid(1), out, err);
}
