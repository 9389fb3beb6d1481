#pragma once

#include <QFileSystemWatcher>
#include <QLockFile>
#include <QObject>

// One running program per user: a lock file held while the program runs (a
// lock left by a crashed instance is recognised as stale and taken over), and
// a request file beside it that a second start writes to and the running
// instance watches, to be asked to come forward. Both live in the user's
// runtime directory. QtCore only: the program does not load the network
// module for this.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // `key` names the guard; the user's id is added so each user has their own.
    explicit SingleInstance(const QString &key, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this is the only running instance; it then watches for others.
    // A lock that cannot be written at all skips the guard (true).
    bool acquire();
    // From a second start: asks the running instance to restore and raise its
    // window. Returns false when the request could not be left.
    bool askRunningInstanceToRaise();

signals:
    void raiseRequested();

private:
    void watchRequests();

    QString m_base;
    QLockFile m_lock;
    QFileSystemWatcher m_watcher;
};

// A second start: the message first, and only then is the running instance
// asked to come forward. The caller then ends without showing any window.
void refuseSecondStart(SingleInstance &guard);
