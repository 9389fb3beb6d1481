#pragma once

#include <memory>

#include <QString>

#include "web/web_view.h"

// Opens the browser module (first beside the executable, then in its
// installed place: rozevuz/ in the library folder of the executable's own
// prefix) and creates a view. On failure, returns null and says why in `error`.
std::unique_ptr<WebView> loadWebView(QWidget *parent, const WebViewEvents *events, QString *error);

// Loads the browser module as the program would from an executable in
// `executableDir`, without creating a view; returns the file it loaded, or
// an empty string with the reasons in `error`.
QString loadWebViewModuleFrom(const QString &executableDir, QString *error);

// Tests name the module file to load (a missing one, say); empty restores the search.
void setWebViewModuleForTests(const QString &fileName);

// The browser engine's own flags, before it starts: its sandbox cannot run as
// root, so only then is it turned off.
void prepareWebEngineFlags();
