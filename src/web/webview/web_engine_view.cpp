// The browser module: the only code of the program that links Qt WebEngine.

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include "web/web_view.h"

namespace {

// Wraps one QWebEngineView behind the program's WebView interface and forwards the engine's
// signals to the caller's WebViewEvents table, whose callbacks may each be unset.
class WebEngineView : public WebView
{
public:
    // `events` is dereferenced in every handler with no null check, so the caller must pass a
    // table that stays alive as long as the view.
    WebEngineView(QWidget *parent, const WebViewEvents *events)
        : m_view(new QWebEngineView(parent))
        , m_events(events)
    {
        m_view->setObjectName(QStringLiteral("wbr_navegacao"));
        connectPage();
        connectDownloads();
    }

    ~WebEngineView() override
    {
        // The page must go before the profile, which lives until the program ends.
        delete m_view.data();
    }

    QWidget *widget() override { return m_view; }
    void navigate(const QUrl &url) override { m_view->setUrl(url); }
    void back() override { m_view->back(); }
    void forward() override { m_view->forward(); }
    void stop() override { m_view->stop(); }
    void reload() override { m_view->reload(); }
    QUrl url() const override { return m_view->url(); }

private:
    void connectPage()
    {
        // Each connection uses m_view as its context, so the handlers are dropped once the view is
        // destroyed and never touch a deleted view.
        QObject::connect(m_view, &QWebEngineView::loadStarted, m_view, [this] {
            if (m_events->loadStarted)
                m_events->loadStarted();
        });
        QObject::connect(m_view, &QWebEngineView::loadProgress, m_view, [this](int percent) {
            if (m_events->loadProgress)
                m_events->loadProgress(percent);
        });
        QObject::connect(m_view, &QWebEngineView::loadFinished, m_view, [this](bool ok) {
            if (m_events->loadFinished)
                m_events->loadFinished(ok);
        });
        QObject::connect(m_view, &QWebEngineView::urlChanged, m_view, [this](const QUrl &url) {
            if (m_events->urlChanged)
                m_events->urlChanged(url);
        });
        QObject::connect(m_view->page(), &QWebEnginePage::linkHovered, m_view, [this](const QString &link) {
            if (m_events->statusText)
                m_events->statusText(link);
        });
    }

    void connectDownloads()
    {
        // The profile is shared by every page that uses it, so this handler can receive downloads
        // that belong to other views.
        QObject::connect(m_view->page()->profile(), &QWebEngineProfile::downloadRequested, m_view,
                         [this](QWebEngineDownloadRequest *download) { startDownload(download); });
    }

    // Nothing is saved unless the member names the file.
    void startDownload(QWebEngineDownloadRequest *download)
    {
        // Only downloads started from this view's own page are handled; the rest are left to
        // whichever view owns them.
        if (download->page() != m_view->page())
            return;
        const QString fileName = m_events->downloadRequested
                                     ? m_events->downloadRequested(download->url(), download->suggestedFileName())
                                     : QString();
        // An unset callback and an empty answer are treated alike: the download is cancelled and
        // nothing is written.
        if (fileName.isEmpty()) {
            download->cancel();
            return;
        }
        // The chosen path is split for the engine; for example "/tmp/out/a.zip" gives the folder
        // "/tmp/out" and the name "a.zip".
        const QFileInfo target(fileName);
        download->setDownloadDirectory(target.absolutePath());
        download->setDownloadFileName(target.fileName());
        // Connected before accept() so the end of the download cannot be missed.
        QObject::connect(download, &QWebEngineDownloadRequest::isFinishedChanged, m_view, [this, download] {
            if (!download->isFinished() || !m_events->downloadFinished)
                return;
            // Where the engine really wrote it.
            const QString saved = QDir(download->downloadDirectory()).filePath(download->downloadFileName());
            // Any end other than DownloadCompleted, a cancel included, is reported as failed along
            // with the engine's reason text.
            const bool ok = download->state() == QWebEngineDownloadRequest::DownloadCompleted;
            m_events->downloadFinished(saved, ok, ok ? QString() : download->interruptReasonString());
        });
        download->accept();
    }

    // QPointer turns null if the parent widget deletes the view first, and the destructor's delete
    // then does nothing.
    QPointer<QWebEngineView> m_view;
    const WebViewEvents *m_events;
};

} // namespace

// Exported with C linkage so the module loader can look it up by this plain name; the caller takes
// ownership of the returned object.
extern "C" Q_DECL_EXPORT WebView *rozevuz_create_web_view(QWidget *parent, const WebViewEvents *events)
{
    return new WebEngineView(parent, events);
}
