#pragma once

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QWaitCondition>

#include <functional>
#include <memory>

#include "core/form/form_writer.h"

class QThread;
struct TabDef;

// Forms that come back after a crash. While the program runs, each tab the
// member has changed is kept as a form file ("<sheet>.json") in a recovery
// folder of the member's data; a clean exit empties the folder, so files
// found there at the next start were left by a session that did not end well.
namespace recovery {

// "recuperacao" in the member's data folder.
QString defaultFolder();

// The form files a session left behind, by name.
QStringList leftFiles(const QString &folder);

// Of `files`, the one written last: the tab the member was working on.
QString lastWritten(const QStringList &files);

} // namespace recovery

// Saves the changed tabs' forms about a second after a change. The window's
// thread only copies the inputs out (captureForm); building the JSON, which
// for a long memo takes far longer, and writing the file (atomically, synced)
// happen on a thread of the saver's own, started at the first save so that
// start-up pays nothing for it.
class AutoSaver : public QObject
{
public:
    using Capture = std::function<CapturedForm(const TabDef &)>;

    AutoSaver(const QString &folder, Capture capture, QObject *parent = nullptr);
    // Finishes the write in flight and stops; the files stay (see clear()).
    ~AutoSaver() override;

    // How long after the first unsaved change the save happens.
    void setDelay(int milliseconds) { m_timer.setInterval(milliseconds); }

    // The tab's form has changed: it is saved at most one delay from now.
    // Changes while a save is due join it, so that typing without a pause
    // is saved about once a delay too.
    void noteChange(const TabDef &tab);

    // Saves the changed tabs now and waits until their files are written.
    void flush();

    // Drops what is not saved yet, waits for the write in flight and removes
    // the folder's form files: what a clean exit does, and what "No" to
    // restoring does. Later changes are saved again.
    void clear();

    QString folder() const { return m_folder; }

private:
    void saveChanged();
    void startWriter();
    void writerLoop();
    void waitUntilIdle();

    const QString m_folder;
    const Capture m_capture;
    QTimer m_timer;
    QList<const TabDef *> m_changed;

    // Shared with the writer thread.
    QMutex m_mutex;
    QWaitCondition m_work;
    QWaitCondition m_idle;
    QHash<const TabDef *, CapturedForm> m_pending;
    bool m_writing = false;
    bool m_stopping = false;
    std::unique_ptr<QThread> m_writer;
};
