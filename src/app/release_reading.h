#pragma once

#include <QObject>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>

#include "core/release/release_facts.h"

class QProgressDialog;
class QThread;
class QWidget;
struct TabDef;

// One reading of a release's files at a time, on a thread of its own, so the
// window never waits on a disk or a library: a folder that takes a while
// shows its progress with "Cancelar". The result comes back on the window's
// thread; a cancelled reading gives none.
class ReleaseReading : public QObject
{
public:
    using Done = std::function<void(const TabDef &tab, const release::ReleaseFacts &facts)>;

    ReleaseReading(QWidget *window, Done done);
    // A reading still running is cancelled and waited for.
    ~ReleaseReading() override;

    bool isBusy() const { return m_thread != nullptr; }
    // Tests give readers of their own (one that takes its time); an empty
    // function puts the modules' readers back.
    using ReadersFor = std::function<release::ReleaseReaders(int kind)>;
    static void setReadersForTests(ReadersFor readers);
    void start(const TabDef &tab, const QString &path);

private:
    void finish();

    QWidget *m_window;
    Done m_done;
    QThread *m_thread = nullptr;
    QPointer<QProgressDialog> m_progress;
    const TabDef *m_tab = nullptr;
    std::shared_ptr<std::atomic_bool> m_cancelled;
    std::shared_ptr<std::atomic_int> m_entries;
    std::shared_ptr<release::ReleaseFacts> m_facts;
};
