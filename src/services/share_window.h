#pragma once

#include <QDialog>
#include <QElapsedTimer>

#include "core/lookup/lookup_fill.h"

class Form;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class ShareTask;
struct TabDef;

// "Preparar compartilhamento...": the release's .torrent and ed2k links,
// made in one pass on a thread of their own (the window answers throughout,
// shows the bytes, the speed and the time left, and "Cancelar" stops it with
// nothing written). The .torrent goes beside the release, or where the
// member says; the links, the sharing selector (when none is chosen) and an
// empty size field are filled through the lookups' per-field choice, and
// "Desfazer preenchimento" puts them back. The .torrent options are
// remembered in config.ini.
class ShareWindow : public QDialog
{
    Q_OBJECT

public:
    ShareWindow(const TabDef &tab, Form &form, QWidget *parent = nullptr);
    ~ShareWindow() override;

    const TabDef &tab() const { return m_tab; }
    // The release chosen elsewhere (a file or a folder); the window asks
    // for one when none is known.
    void setReleasePath(const QString &path);
    bool isRunning() const;
    bool canUndo() const { return !m_undo.isEmpty(); }

public slots:
    void btn_prepararClick();
    void btn_cancelarClick();
    void btn_desfazerClick();

signals:
    // The job is over, however (tests wait on it).
    void idle();
    // The fields have been filled (or put back).
    void filled();

private:
    void buildWindow();
    QWidget *buildTorrentOptions();
    void showOptions();
    void showProgress();
    void finish();
    void fill();
    bool chooseRelease();

    const TabDef &m_tab;
    Form &m_form;
    ShareTask *m_task = nullptr;
    QTimer *m_ticker = nullptr;
    QElapsedTimer m_clock;
    lookup::FillUndo m_undo;
    QString m_torrentPath;

    QLineEdit *m_path = nullptr;
    QCheckBox *m_makeTorrent = nullptr;
    QCheckBox *m_makeEd2k = nullptr;
    QWidget *m_torrentOptions = nullptr;
    QPlainTextEdit *m_trackers = nullptr;
    QCheckBox *m_private = nullptr;
    QLineEdit *m_source = nullptr;
    QLineEdit *m_comment = nullptr;
    QComboBox *m_pieceSize = nullptr;
    QComboBox *m_format = nullptr;
    QLineEdit *m_destination = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_situation = nullptr;
    QLineEdit *m_magnet = nullptr;
    QPlainTextEdit *m_links = nullptr;
    QPushButton *m_prepare = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_copy = nullptr;
    QPushButton *m_openFolder = nullptr;
    QPushButton *m_undoButton = nullptr;
};
