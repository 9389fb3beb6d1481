#pragma once

#include <memory>

#include <QMainWindow>

#include "web/web_view.h"

class QLabel;
class QVBoxLayout;
class QLineEdit;
class QProgressBar;
class QPushButton;
namespace web {
struct Favourite;
}

// The built-in browser, modeless; its main use is uploading images. The page
// display comes from the browser module, loaded the first time the window is
// shown; without it the window still opens and says why in its status bar.
class Tfrm_navegador : public QMainWindow
{
    Q_OBJECT

public:
    explicit Tfrm_navegador(QWidget *parent = nullptr);
    ~Tfrm_navegador() override;

    // The main menu's "Upload": shows the window, or brings it to the front.
    void showBrowser();
    // The shared upload handler: shows the window on the image host.
    void uploadImages();

    QString statusPanelText() const;
    // Null before the first showing and when the browser module is missing.
    WebView *webView() const { return m_view.get(); }

public slots:
    void btn_anteriorClick();
    void btn_proximoClick();
    void btn_pararClick();
    void btn_atualizarClick();
    void btn_irClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildAddressPanel();
    void buildMenu();
    void buildStatusBar();
    QPushButton *addImageButton(const QString &name, const QString &hint, const QString &image);
    void settleOnFirstShow();
    void ensureView();
    void connectViewEvents();

    void FormShow();
    void edt_enderecoExit();
    void edt_enderecoKeyDown(int key);
    void wbr_navegacaoDownloadBegin();
    void wbr_navegacaoDownloadComplete();
    void openFavourite(const web::Favourite &favourite);
    void navigateTo(const QString &address);
    void navigateQuietly(const QUrl &address);
    void openElsewhere(const QUrl &address);
    void setStatusPanel(const QString &text);
    QString askDownloadFileName(const QString &suggestedName);
    void downloadFinished(const QString &fileName, bool ok, const QString &reason);

    QVBoxLayout *m_pageArea = nullptr;
    QLineEdit *m_endereco = nullptr;
    QLabel *m_statusPanel = nullptr;
    QLabel *m_statusNote = nullptr;
    QProgressBar *m_loading = nullptr;
    WebViewEvents m_events;
    std::unique_ptr<WebView> m_view;
    bool m_viewTried = false;
    bool m_placed = false;
    QString m_downloadFolder;
    // What the program itself last loaded, until its load begins.
    QUrl m_quietAddress;
};
