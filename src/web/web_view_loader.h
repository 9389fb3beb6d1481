#pragma once

#include <memory>

#include <QString>

#include "web/web_view.h"
#include "core/modules/module_table.h"

// Opens the browser module through the module loader and creates a view. On
// failure, returns null and says why in `error`.
std::unique_ptr<WebView> loadWebView(QWidget *parent, const WebViewEvents *events, QString *error);

// The browser engine's own flags, before it starts: its sandbox cannot run as
// root, so only then is it turned off.
void prepareWebEngineFlags();
