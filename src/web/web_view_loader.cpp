#include "web/web_view_loader.h"

#include <QCoreApplication>
#include <QOpenGLContext>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#include "core/modules/module_loader.h"

// The module table lists the function asked for here.
static_assert(moduleHasEntry(RunTimeModule::WebView, createWebViewSymbol));

// QtGui's own setter of the context that every OpenGL user shares (exported,
// declared in its private headers).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
Q_GUI_EXPORT QOpenGLContext *qt_gl_global_share_context();

namespace {

bool runsAsRoot()
{
#ifdef Q_OS_UNIX
    return geteuid() == 0;
#else
    return false;
#endif
}

// The browser engine renders through a context shared with the program's.
// Setting Qt::AA_ShareOpenGLContexts at start-up would create that context on
// every start, browser or not, at the cost of an OpenGL stack in memory and
// most of the start-up time; it is made here instead, just before the engine
// loads, which is what the engine itself would do (with a warning).
void createSharedOpenGLContext()
{
    if (qt_gl_global_share_context())
        return;
    auto *context = new QOpenGLContext(qApp);
    context->create();
    qt_gl_set_global_share_context(context);
}

} // namespace

void prepareWebEngineFlags()
{
    if (!runsAsRoot())
        return;
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (flags.split(' ').contains("--no-sandbox"))
        return;
    flags = (flags.isEmpty() ? QByteArray() : flags + ' ') + "--no-sandbox";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

std::unique_ptr<WebView> loadWebView(QWidget *parent, const WebViewEvents *events, QString *error)
{
    if (!moduleLoaded(RunTimeModule::WebView)) {
        prepareWebEngineFlags();
        createSharedOpenGLContext();
    }
    const auto factory =
        reinterpret_cast<CreateWebViewFunction>(resolveModuleSymbol(RunTimeModule::WebView, createWebViewSymbol, error));
    return factory ? std::unique_ptr<WebView>(factory(parent, events)) : nullptr;
}
