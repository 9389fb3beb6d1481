#pragma once

#include <QDialog>

#include <memory>

#include "core/lookup/lookup.h"
#include "core/lookup/lookup_fill.h"

class Form;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;
class ThumbnailLoader;
struct TabDef;
namespace lookup {
class Session;
}

// "Buscar dados...": one tab's search in an outside database. The member
// types a title (or an address or id), takes one of the results, sees each
// field that would change and ticks what to fill; "Desfazer preenchimento"
// puts the fields back. Every request runs in the background: the window
// answers throughout, shows what it does and can be cancelled.
class LookupWindow : public QDialog
{
    Q_OBJECT

public:
    LookupWindow(const TabDef &tab, Form &form, QWidget *parent = nullptr);
    ~LookupWindow() override;

    const TabDef &tab() const { return m_tab; }
    // Tests point the searches elsewhere and shorten the deadline; the
    // addresses come from config.ini otherwise.
    void setAddresses(const lookup::SourceSettings &addresses) { m_addresses = addresses; }
    void setTimeoutMs(int timeoutMs) { m_timeoutMs = timeoutMs; }

    bool canUndo() const { return !m_undo.isEmpty(); }
    // Puts `query` in the search box, for the member to search with.
    void setQuery(const QString &query);

public slots:
    void btn_buscarClick();
    void btn_cancelarClick();
    void btn_usarClick();
    void btn_desfazerClick();

protected:
    void showEvent(QShowEvent *event) override;

signals:
    // A search or a fill has ended, however (tests and the benchmark wait on it).
    void idle();
    // The fields have been filled (or put back).
    void filled();

private:
    void buildWindow();
    void readyForANewSearch();
    void startSession(const QString &key);
    void showCandidates(const QList<lookup::Candidate> &candidates);
    void take(QTreeWidgetItem *item);
    void offerFill(const lookup::Fetched &fetched);
    void showFailure(const lookup::Failure &failure);
    void setBusy(bool busy, const QString &situation);
    lookup::Options options() const;

    const TabDef &m_tab;
    Form &m_form;
    const lookup::Source &m_source;
    std::optional<lookup::SourceSettings> m_addresses;
    int m_timeoutMs = 0;
    std::unique_ptr<lookup::Session> m_session;
    QList<lookup::Candidate> m_candidates;
    QString m_pendingQuery;
    lookup::FillUndo m_undo;
    quint64 m_keyRequest = 0;

    QLineEdit *m_query = nullptr;
    QSpinBox *m_season = nullptr;
    QSpinBox *m_episode = nullptr;
    QPushButton *m_search = nullptr;
    QTreeWidget *m_results = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_situation = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_take = nullptr;
    QPushButton *m_undoButton = nullptr;
    ThumbnailLoader *m_thumbnails = nullptr;
};
