#pragma once

#include <memory>

#include <QString>

#include "web/web_view.h"

// Opens the browser module (first beside the executable, then in the build's
// library folder) and creates a view. On failure, returns null and says why
// in `error`.
std::unique_ptr<WebView> loadWebView(QWidget *parent, const WebViewEvents *events, QString *error);

// Tests name the module file to load (a missing one, say); empty restores the search.
void setWebViewModuleForTests(const QString &fileName);

// The browser engine's own flags, before it starts: its sandbox cannot run as
// root, so only then is it turned off.
void prepareWebEngineFlags();
