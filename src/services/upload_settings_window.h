#pragma once

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;

namespace upload {
class ImageHost;
}

// "Configurar envio de imagens": which image hosts the uploads use and in what order
// (ticked hosts, moved up and down, kept in config.ini), and the key of each
// host that wants one, which goes to the desktop's keyring and never to a file.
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
    // Keeps each (key name, key) in turn.
    void keepKeys(QList<QPair<QString, QString>> keys);

    struct HostKey
    {
        const upload::ImageHost *host;
        QLineEdit *edit;
    };

    QListWidget *m_hosts = nullptr;
    QList<HostKey> m_keys;
    QLabel *m_situation = nullptr;
};
