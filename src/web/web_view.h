#pragma once

#include <functional>

#include <QString>
#include <QUrl>

class QWidget;

// The page display of the browser window. It lives in a module of its own
// (rozevuz_webview) so that the program does not load the browser engine
// until the browser window is first shown; this header is all the two share.

// What the view reports back. Any of them may be left empty.
struct WebViewEvents
{
    std::function<void()> loadStarted;
    std::function<void(int percent)> loadProgress;
    std::function<void(bool ok)> loadFinished;
    std::function<void(const QUrl &url)> urlChanged;
    // The text the page wants in a status bar (a hovered link, say).
    std::function<void(const QString &text)> statusText;
    // A file the page offers: the full name to save it as, or empty to refuse it.
    std::function<QString(const QUrl &source, const QString &suggestedName)> downloadRequested;
    // Where the file was saved, whether it was saved whole, and if not the
    // engine's reason (a full disk, say), which may be empty.
    std::function<void(const QString &fileName, bool ok, const QString &reason)> downloadFinished;
};

class WebView
{
public:
    virtual ~WebView() = default;
    virtual QWidget *widget() = 0;
    virtual void navigate(const QUrl &url) = 0;
    virtual void back() = 0;
    virtual void forward() = 0;
    virtual void stop() = 0;
    virtual void reload() = 0;
    // The address the view shows or is loading.
    virtual QUrl url() const = 0;
};

// The module's one entry point. The view's widget is a child of `parent`;
// `events` must outlive the view.
using CreateWebViewFunction = WebView *(*)(QWidget *parent, const WebViewEvents *events);
inline constexpr char createWebViewSymbol[] = "rozevuz_create_web_view";
