#pragma once

#include <QDialog>

#include "core/lookup/lookup_fill.h"

class Form;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
struct TabDef;
namespace upload {
class UploadQueue;
}

// "Enviar imagens": one tab's pictures sent to the image hosts, a line per
// file with what is happening and every host that failed it. At the end the
// checked addresses go into the tab's screenshot fields in the files' order,
// with the lookups' per-field choice where the member typed an address, and
// "Desfazer preenchimento" puts them back. The uploads run on the event
// loop: the window answers throughout and "Cancelar" stops them.
class UploadWindow : public QDialog
{
    Q_OBJECT

public:
    UploadWindow(const TabDef &tab, Form &form, QWidget *parent = nullptr);
    ~UploadWindow() override;

    const TabDef &tab() const { return m_tab; }
    // Tests shorten the time a host and an address are given.
    void setTimeouts(int uploadMs, int checkMs);

    // Uploads `files` (no more than the tab has screenshot fields), replacing
    // a run still going.
    void upload(const QStringList &files);
    // As above, the addresses going into `fields` in order (a cover into the
    // poster's address) instead of the screenshot fields.
    void upload(const QStringList &files, const QStringList &fields);
    bool isRunning() const;
    bool canUndo() const { return !m_undo.isEmpty(); }

public slots:
    void btn_cancelarenvioClick();
    void btn_desfazerenvioClick();

signals:
    // The run is over, however (tests wait on it).
    void idle();
    // The fields have been filled (or put back).
    void filled();

private:
    void buildWindow();
    void showSent(qsizetype file, int percent);
    void showSituation(qsizetype file, const QString &text);
    void showFailure(qsizetype file);
    void showDone(qsizetype file);
    void setDetails(QTreeWidgetItem *item, const QString &details);
    void showDetails(QTreeWidgetItem *item);
    void finish(bool cancelled);
    void fill(const QStringList &addresses);

    const TabDef &m_tab;
    Form &m_form;
    upload::UploadQueue *m_queue = nullptr;
    lookup::FillUndo m_undo;
    QStringList m_fields; // the fields this run's addresses go into

    QTreeWidget *m_files = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_situation = nullptr;
    QLabel *m_details = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_undoButton = nullptr;
};
