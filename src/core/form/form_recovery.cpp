/*
 * Keeps recovery copies of the tabs a member changes and finds the copies a session left behind.
 * noteChange() records changed tabs on the window's thread, and a single-shot timer calls
 * saveChanged(). That captures each tab's inputs there and hands them, under m_mutex, to
 * m_pending, keyed by tab. A writer thread, started at the first save, takes one form at a time,
 * writes it with the lock released and wakes m_idle, which flush() and clear() wait on. The
 * destructor sets m_stopping, and the writer returns only once m_pending is empty.
 */
#include "core/form/form_recovery.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <algorithm>

#include "core/files/places.h"
#include "core/form/field_def.h"
#include "core/files/text_file.h"

namespace {

using namespace Qt::StringLiterals;

QString fileFor(const QString &folder, const TabDef &tab)
{
    // For folder "/d" and sheet "Vendas" this gives "/d/Vendas.json": one file per sheet name, so
    // each save of a tab overwrites its earlier file.
    return folder + u'/' + tab.sheetName + u".json"_s;
}

// A draft is the member's alone: the folder 0700, the file 0600.
QString writeForm(const QString &folder, const CapturedForm &form)
{
    // The folder is made before every write, so saves after clear() removed it bring it back.
    if (QString error = makePrivateFolder(folder); !error.isEmpty())
        return error;
    return writeFileAtomically(fileFor(folder, *form.tab), formFileJson(form), FileAccess::Private);
}

} // namespace

namespace recovery {

QString defaultFolder()
{
    return userDataFolder() + u"/recuperacao"_s;
}

QStringList leftFiles(const QString &folder)
{
    const QDir dir(folder);
    QStringList paths;
    // Only *.json regular files are listed, sorted by name.
    for (const QString &name : dir.entryList({u"*.json"_s}, QDir::Files, QDir::Name)) {
        // A data folder that others can write may hold forms they placed.
        if (isOwnRegularFile(dir.filePath(name)))
            paths.append(dir.filePath(name));
    }
    return paths;
}

QString lastWritten(const QStringList &files)
{
    // An empty list gives an empty string; on equal times the earlier file in the list stays,
    // because the comparison is strict.
    QString last;
    QDateTime lastTime;
    for (const QString &file : files) {
        const QDateTime time = QFileInfo(file).lastModified();
        if (last.isEmpty() || time > lastTime) {
            last = file;
            lastTime = time;
        }
    }
    return last;
}

} // namespace recovery

AutoSaver::AutoSaver(const QString &folder, Capture capture, QObject *parent)
    : QObject(parent)
    , m_folder(folder)
    , m_capture(std::move(capture))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &AutoSaver::saveChanged);
}

AutoSaver::~AutoSaver()
{
    if (!m_writer)
        return;
    {
        QMutexLocker lock(&m_mutex);
        // Set under the lock so the writer, waiting on m_work, cannot miss the wake-up.
        m_stopping = true;
        m_work.wakeAll();
    }
    // The thread uses `this`, so it must finish before the members it reads are destroyed.
    m_writer->wait();
}

void AutoSaver::noteChange(const TabDef &tab)
{
    if (!m_changed.contains(&tab))
        m_changed.append(&tab);
    // A running timer is not restarted, so the first change fixes when the save happens.
    if (!m_timer.isActive())
        m_timer.start();
}

void AutoSaver::saveChanged()
{
    if (m_changed.isEmpty())
        return;
    // Captured on this thread; only the JSON and the file are left to the writer.
    QList<CapturedForm> captured;
    for (const TabDef *tab : std::as_const(m_changed))
        captured.append(m_capture(*tab));
    m_changed.clear();
    startWriter();
    QMutexLocker lock(&m_mutex);
    // A form not written yet is replaced by its newer copy.
    for (CapturedForm &form : captured)
        m_pending.insert(form.tab, std::move(form));
    m_work.wakeAll();
}

void AutoSaver::startWriter()
{
    if (m_writer)
        return;
    m_writer.reset(QThread::create([this] { writerLoop(); }));
    m_writer->setObjectName(u"autosave"_s);
    m_writer->start(QThread::LowPriority);
}

void AutoSaver::writerLoop()
{
    QMutexLocker lock(&m_mutex);
    while (true) {
        while (m_pending.isEmpty() && !m_stopping)
            m_work.wait(&m_mutex);
        // Reached only when stopping: forms still pending are written before the thread returns.
        if (m_pending.isEmpty())
            return; // stopping, nothing left to write
        // QHash order is arbitrary, so pending tabs are written in no set order.
        const auto next = m_pending.begin();
        const CapturedForm form = std::move(next.value());
        m_pending.erase(next);
        // Set before unlocking so waitUntilIdle() does not see an empty m_pending and return while
        // this file is still being written.
        m_writing = true;
        lock.unlock();
        const QString error = writeForm(m_folder, form);
        if (!error.isEmpty())
            qWarning().noquote() << error;
        lock.relock();
        m_writing = false;
        m_idle.wakeAll();
    }
}

void AutoSaver::waitUntilIdle()
{
    QMutexLocker lock(&m_mutex);
    while (m_writing || !m_pending.isEmpty())
        m_idle.wait(&m_mutex);
}

void AutoSaver::flush()
{
    // Stopped so the timer does not save again after this flush.
    m_timer.stop();
    saveChanged();
    if (m_writer)
        waitUntilIdle();
}

void AutoSaver::clear()
{
    m_timer.stop();
    m_changed.clear();
    {
        QMutexLocker lock(&m_mutex);
        // Dropping pending forms and waiting out the write in flight keeps a late write from
        // leaving a file after the removal below.
        m_pending.clear();
        while (m_writing)
            m_idle.wait(&m_mutex);
    }
    for (const QString &path : recovery::leftFiles(m_folder))
        QFile::remove(path);
    // rmdir removes only an empty folder, so files not listed above keep it.
    QDir().rmdir(m_folder);
}
