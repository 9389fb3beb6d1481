#pragma once

#include <QFileSystemWatcher>
#include <QObject>

#include <memory>

// One running program per user: a lock file held while the program runs, and
// a request file beside it that a second start writes to and the running
// instance watches, to be asked to come forward. QtCore only: the program
// does not load the network module for this.
//
// On Windows (single_instance_windows.cpp) the guard is the named mutex
// itself, and the requests go through a named pipe that only the same user
// may open; a second start also finds the running window and brings it
// forward, since Windows lets only the program in front give the focus away.
//
// Both files live only in a folder that is the user's alone (see
// privateFolder), and are opened without following links. The lock is an
// advisory lock on the file, which the system lets go when its process ends:
// a file there that no running instance of this user holds (left by a crash,
// empty, planted) never blocks a start.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // `key` names the guard; the user's id is added so each user has their own.
    explicit SingleInstance(const QString &key, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this is the only running instance; it then watches for others.
    // False when another runs, or when no folder of the user's alone can hold
    // the lock (unavailable()): the program never runs unguarded.
    bool acquire();
    bool unavailable() const { return m_unavailable; }
    // After acquire(): why the lock is not in the usual folder, or why there
    // is none, in one line for standard error; empty when all is as usual.
    const QString &notice() const { return m_notice; }
    // From a second start: asks the running instance to restore and raise its
    // window. Returns false when the request could not be left.
    bool askRunningInstanceToRaise();
    // From a second start given a form file: asks the running instance to
    // open it (an absolute path) and come forward.
    bool askRunningInstanceToOpen(const QString &path);

    // The folder that is the user's alone: XDG_RUNTIME_DIR when it is a folder
    // of the user's that nobody else may enter, otherwise "runtime-USER" in the
    // temporary folder, created with mode 0700; its owner and mode are checked
    // before use (a mode that lets others in is put back to 0700, as Qt's
    // runtime location does). When another user made that folder first, or
    // the lock cannot be opened there, "rozevuz-instancia" in the user's own
    // cache folder (under the home) takes its place. Empty when none can be had.
    static QString privateFolder();

signals:
    void raiseRequested();
    void openRequested(const QString &path);

private:
    void watchRequests();
    bool leaveRequest(const QByteArray &request);
    void takeOpenRequest(const QByteArray &request);

    QString m_notice;
    bool m_unavailable = false;
#ifdef Q_OS_WIN
    struct Channel;
    bool sendRequest(const QByteArray &request);
    void takeRequest(const QByteArray &request);
    const QString m_key; // the mutex's name
    void *m_mutex = nullptr;
    std::unique_ptr<Channel> m_channel;
#else
    const QString m_key; // the guard's name with the user's id
    QString m_base;
    int m_lock = -1;
    QByteArray m_lastOpenStamp;
    QFileSystemWatcher m_watcher;
#endif
};

// A second start: the message first, and only then is the running instance
// asked to come forward. The caller then ends without showing any window.
void refuseSecondStart(SingleInstance &guard);
