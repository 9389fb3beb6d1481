#include "web/web_view_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QOpenGLContext>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#include "core/kept_library.h"

// QtGui's own setter of the context that every OpenGL user shares (exported,
// declared in its private headers).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
Q_GUI_EXPORT QOpenGLContext *qt_gl_global_share_context();

using namespace Qt::StringLiterals;

namespace {

QString moduleOverride;

const QString moduleBaseName = u"rozevuz_webview"_s;

// Beside the executable first (a build tree, a portable copy), then the
// installed place, found from the executable's own folder so that the
// installed tree can sit under any prefix.
QStringList moduleCandidates(const QString &executableDir)
{
    if (!moduleOverride.isEmpty())
        return {moduleOverride};
    const QDir dir(executableDir);
    return {dir.filePath(moduleBaseName),
            QDir::cleanPath(dir.filePath(QStringLiteral(ROZEVUZ_WEBVIEW_INSTALLED_DIR) + u'/' + moduleBaseName))};
}

bool runsAsRoot()
{
#ifdef Q_OS_UNIX
    return geteuid() == 0;
#else
    return false;
#endif
}

// The library stays loaded until the program ends: views made by it may live that long.
CreateWebViewFunction resolveFactory(const QString &executableDir, QString *fileName, QString *error)
{
    QStringList reasons;
    for (const QString &candidate : moduleCandidates(executableDir)) {
        QString reason;
        if (auto factory = reinterpret_cast<CreateWebViewFunction>(
                resolveInKeptLibrary(candidate, createWebViewSymbol, &reason, fileName)))
            return factory;
        reasons.append(reason);
    }
    *error = reasons.join(u"; ");
    return nullptr;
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
    static CreateWebViewFunction factory = nullptr;
    if (!factory) {
        prepareWebEngineFlags();
        createSharedOpenGLContext();
        QString fileName;
        factory = resolveFactory(QCoreApplication::applicationDirPath(), &fileName, error);
        if (!factory)
            return nullptr;
    }
    return std::unique_ptr<WebView>(factory(parent, events));
}

QString loadWebViewModuleFrom(const QString &executableDir, QString *error)
{
    QString fileName;
    resolveFactory(executableDir, &fileName, error);
    return fileName;
}

void setWebViewModuleForTests(const QString &fileName)
{
    moduleOverride = fileName;
}
