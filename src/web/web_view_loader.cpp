#include "web_view_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

QString moduleOverride;

const QString moduleBaseName = u"rozevuz_webview"_s;

QStringList moduleCandidates()
{
    if (!moduleOverride.isEmpty())
        return {moduleOverride};
    QStringList candidates{QDir(QCoreApplication::applicationDirPath()).filePath(moduleBaseName)};
#ifdef ROZEVUZ_WEBVIEW_DIR
    candidates.append(QDir(QStringLiteral(ROZEVUZ_WEBVIEW_DIR)).filePath(moduleBaseName));
#endif
    return candidates;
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
CreateWebViewFunction resolveFactory(QString *error)
{
    QStringList reasons;
    for (const QString &candidate : moduleCandidates()) {
        auto *library = new QLibrary(candidate);
        if (auto factory = reinterpret_cast<CreateWebViewFunction>(library->resolve(createWebViewSymbol)))
            return factory;
        reasons.append(library->errorString());
        delete library;
    }
    *error = reasons.join(u"; ");
    return nullptr;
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
        factory = resolveFactory(error);
        if (!factory)
            return nullptr;
    }
    return std::unique_ptr<WebView>(factory(parent, events));
}

void setWebViewModuleForTests(const QString &fileName)
{
    moduleOverride = fileName;
}
