#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;

// "Envio de imagens": which image hosts the uploads use and in what order
// (ticked hosts, moved up and down, kept in config.ini), and the ImgBB key,
// which goes to the desktop's keyring and never to a file.
class UploadSettingsWindow : public QDialog
{
    Q_OBJECT

public:
    explicit UploadSettingsWindow(QWidget *parent = nullptr);

public slots:
    void btn_subirClick();
    void btn_descerClick();
    void btn_salvarenvioClick();

signals:
    // The save is over, whatever its outcome (the situation line says which).
    void saved();

private:
    void buildWindow();
    void fillHosts();
    void moveCurrent(int step);

    QListWidget *m_hosts = nullptr;
    QLineEdit *m_key = nullptr;
    QLabel *m_situation = nullptr;
};
