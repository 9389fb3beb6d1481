#pragma once

#include <memory>

#include <QString>

#include "web/web_view.h"
#include "core/modules/module_table.h"
#include "core/result.h"

// Opens the browser module through the module loader and creates a view. On
// failure, the reason.
[[nodiscard]] Result<std::unique_ptr<WebView>> loadWebView(QWidget *parent, const WebViewEvents *events);

// The browser engine's own flags, before it starts: its sandbox cannot run as
// root, so only then is it turned off.
void prepareWebEngineFlags();
