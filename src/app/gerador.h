#pragma once

#include <QHash>
#include <QJsonObject>
#include <QMainWindow>
#include <QPair>

#include "core/lookup/lookup_fill.h"
#include "core/post/topic_buffer.h"
#include "core/release/release_facts.h"
#include "mediainfo_ui/video_info_button.h"
#include "app/widget_form.h"

class QComboBox;
class QMenu;
class QMenuBar;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class QTabWidget;
class AutoSaver;
class LookupWindow;
class ShareWindow;
class UploadWindow;
class Tfrm_capturas;
class ReleaseReading;
struct AppWindows;
struct TabDef;
namespace lookup {
class Source;
}

// The main window: eleven tabs of forms and the menu of forum links.
class Tfrm_principal : public QMainWindow
{
    Q_OBJECT

public:
    explicit Tfrm_principal(QWidget *parent = nullptr);
    // A clean end: the forms kept for recovery are let go.
    ~Tfrm_principal() override;

    // The other windows, created after this one.
    void setWindows(const AppWindows *windows) { m_windows = windows; }

    WidgetForm &form() { return m_form; }
    const TopicBuffer &topicBuffer() const { return m_buffer; }

    // Brings the window back from another start of the program.
    void restoreAndRaise();

    // A content tab's controls are made the first time the tab is shown, so
    // that start-up pays only for the Geral tab. This makes them all now.
    void buildAllTabs();

    // Fills the form file's tab from the file and switches to it; a bad file
    // gets a message and leaves every form as it was.
    bool openFormFile(const QString &path);

    // Keeps the forms of the tabs the member changes in `folder` while the
    // program runs, about a second after each change, so that a crash loses
    // nothing typed. Saving starts once offerRecovery() has run; from then on
    // the destructor (a clean end) empties the folder.
    void keepFormsForRecovery(const QString &folder);
    AutoSaver *autoSaver() const { return m_autoSaver; }
    // When the last session left forms in that folder: asks once whether to
    // restore them. Yes fills their tabs, No lets them go.
    void offerRecovery();
    // The program's start: forms kept in the member's data folder and, once
    // the window has appeared, those of a crash offered back, then
    // `formToOpen` (if any) opened.
    void beginSession(const QString &formToOpen);

    // The manual's page where the program finds it; empty when missing.
    static QString manualPage();
    // Tests name the manual's folder; empty looks where the program does.
    static void setManualFolderForTests(const QString &folder);

public slots:
    void mnu_ultimopostClick();
    void sairClick();
    void mnu_pesquisarClick();
    void Upload1Click();
    void mnu_sobreClick();
    // The member's manual, in the default browser.
    void mnu_manualClick();
    void mnu_abrirformClick();
    void mnu_salvarformClick();
    // The current tab's search in an outside database, its undo, and the key.
    void mnu_buscardadosClick();
    void mnu_desfazerpreenchimentoClick();
    // The key window of a service that wants a key (the Formulário menu's key items).
    void openKeyWindow(const lookup::Source &source);
    // Pictures chosen by the member, uploaded into the current tab's
    // screenshot fields, and the hosts' settings.
    void mnu_enviarimagensClick();
    void mnu_envioimagensClick();
    // Uploads `files` in order (as many as the current tab has screenshot
    // fields) and fills those fields with the checked addresses.
    void uploadAndFill(const QStringList &files);
    void mnu_capturasClick();
    // The current release tab filled from a folder or a file of the release.
    void mnu_lerpastaClick();
    void mnu_lerarquivoClick();
    // "Preparar compartilhamento...": the .torrent and the ed2k links of the current tab's release.
    void mnu_compartilhamentoClick();
    // The "..." button beside every image address: the browser on the image host.
    void btn_uppfilmeClick();
    // Saves the Geral tab's settings to config.ini; refuses an empty nick.
    void btn_atualizarClick();
    void edt_nickExit();

signals:
    // Once the window has been painted for the first time: what the member
    // sees as the program having started.
    void firstShown();

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    void FormShow();
    void fitScreen(const QRect &available);
    QTabBar *pinTabBar();
    void loadSettings();
    void buildMenu();
    void buildFormMenu(QMenuBar *bar);
    const TabDef *currentTab() const;
    void loadForm(const TabDef &tab, const QJsonObject &fields);
    void markFormKept(const TabDef &tab);
    bool hasUnsavedTyping(const TabDef &tab) const;
    void fillRecentMenu(QMenu *menu);
    void rememberForm(const TabDef &tab);
    void addManualItem(QMenu *menu);
    void addLookupItems(QMenu *menu);
    void addLookupButton(const TabDef &tab, QWidget *page);
    LookupWindow *lookupWindow(const TabDef &tab);
    void addUploadItems(QMenu *menu);
    const TabDef *screenshotTab();
    UploadWindow *uploadWindow(const TabDef &tab);
    bool undoLatestFill(const TabDef &tab);
    void addCapturesItem(QMenu *menu);
    void addCapturesButton(const TabDef &tab, QWidget *page);
    void addShareItem(QMenu *menu);
    void addShareButton(const TabDef &tab, QWidget *page);
    ShareWindow *shareWindow(const TabDef &tab);
    void openShareWindow(const TabDef &tab);
    void handReleaseToSharing(const TabDef &tab, const QString &root);
    void openCaptures();
    void addReleaseItems(QMenu *menu);
    void addReleaseButton(const TabDef &tab, QWidget *page);
    const TabDef *releaseTab();
    void readReleaseInto(const TabDef &tab, const QString &path);
    void offerReleaseFill(const TabDef &tab, const release::ReleaseFacts &facts);
    void offerLookupWith(const TabDef &tab, const QString &query);
    void offerCoverUpload(const TabDef &tab, const release::ReleaseFacts &facts);
    bool undoReleaseFill(const TabDef &tab);
    bool readFormFile(const QString &path, const TabDef *&tab, QJsonObject &fields, QString &error) const;
    void noteFormChanged(const TabDef &tab);
    void buildTabs();
    QWidget *buildGeralTab();
    void buildTab(int index);
    void wireSettings(QWidget *page, const QList<QWidget *> &fields, QPushButton *atualizar);
    void wireTab(const TabDef &tab, QWidget *page);
    void generateTopic(const TabDef &tab);
    void clearTab(const TabDef &tab);

    QTabWidget *m_tabs = nullptr;
    WidgetForm m_form;
    TopicBuffer m_buffer;
    // The video tabs' "Obter Informações do Video" buttons and their shared last file.
    VideoInfoButtons m_videoInfo;
    const AppWindows *m_windows = nullptr;
    AutoSaver *m_autoSaver = nullptr;
    bool m_recoveryOffered = false;
    bool m_shownOnce = false;
    bool m_paintedOnce = false;
    QHash<int, const TabDef *> m_unbuiltTabs;
    // Each tab's form as last opened, saved, cleared or generated.
    QHash<const TabDef *, QJsonObject> m_keptForms;
    QHash<const TabDef *, LookupWindow *> m_lookupWindows; // made on first use
    QHash<const TabDef *, UploadWindow *> m_uploadWindows; // made on first use
    QHash<const TabDef *, ShareWindow *> m_shareWindows;   // made on first use
    QHash<const TabDef *, QObject *> m_lastFiller; // the window whose fill of the tab came last
    Tfrm_capturas *m_capturesWindow = nullptr;                 // made on first use
    const TabDef *m_capturesTab = nullptr;                     // the tab it was last opened from
    ReleaseReading *m_releaseReading = nullptr;                // made on first use
    QHash<const TabDef *, lookup::FillUndo> m_releaseUndo;    // each tab's last fill from its files
    QHash<const TabDef *, QString> m_readReleases; // the release each tab last read, for its sharing window
    QLineEdit *m_nick = nullptr;
    QLabel *m_nickLabel = nullptr;
};
