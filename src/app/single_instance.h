#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>

// One running program per user: a lock file held while the program runs (a
// lock left by a crashed instance is recognised as stale and taken over) and a
// local server through which a second start asks the first to come forward.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // `key` names the guard; the user's id is added so each user has their own.
    explicit SingleInstance(const QString &key, QObject *parent = nullptr);

    // True when this is the only running instance; it then listens for others.
    bool acquire();
    // From a second start: asks the running instance to restore and raise its
    // window. Returns false when no running instance answered.
    bool askRunningInstanceToRaise();

signals:
    void raiseRequested();

private:
    void onNewConnection();
    QString socketPath() const;

    QString m_name;
    QLockFile m_lock;
    QLocalServer m_server;
};

// A second start: the message first, and only then is the running instance
// asked to come forward. The caller then ends without showing any window.
void refuseSecondStart(SingleInstance &guard);
