#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;

// Where the member enters a service's key once. It goes to the desktop's
// keyring; where no keyring answers, it is kept in memory for the session and
// the window says so. The key is never shown back, logged or written to a file.
class KeyWindow : public QDialog
{
    Q_OBJECT

public:
    // `keyName` as the source names it ("tmdb"), `serviceName` as the member reads it.
    KeyWindow(const QString &keyName, const QString &serviceName, QWidget *parent = nullptr);

    void btn_salvarchaveClick();

signals:
    // The save is over, whatever its outcome (the situation line says which).
    void saved();

private:
    QString m_keyName;
    QLineEdit *m_key = nullptr;
    QLabel *m_situation = nullptr;
};

// Keeps a service's key for this session at once and asks the desktop's
// keyring to keep it for the next ones; `done` gets the line that tells the
// member where it went and, when no keyring took it, why.
void keepServiceKey(const QString &keyName, const QString &key,
                    std::function<void(const QString &situation, const QString &why)> done);
