/*
 * Reads a release's files on a worker thread made anew for each start, while the window stays
 * responsive, and hands the facts to the `done` callback on the window's thread. The worker and
 * this object share only three heap values: the cancel flag, the entry count and the facts. That
 * lets the thread's lambda run without touching the object. A progress dialog stays hidden until a
 * timer first fires. `finish`, reached through the thread's `finished` signal, tears down the
 * dialog and thread and drops a cancelled result.
 */
#include "app/release_reading.h"

#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include "core/release/release_fields.h"
#include "core/tabs/tabs.h"
#include "mediainfo/release_video.h"

using namespace Qt::StringLiterals;

namespace {

// A reading quicker than this shows no progress at all.
constexpr int progressDelayMs = 400;

ReleaseReading::ReadersFor &testReaders()
{
    // Empty by default, so readersFor falls back to the modules' own readers.
    static ReleaseReading::ReadersFor readers;
    return readers;
}

release::ReleaseReaders readersFor(release::ReleaseKind kind)
{
    if (testReaders())
        return testReaders()(static_cast<int>(kind));
    return releaseReadersFor(kind);
}

} // namespace

ReleaseReading::ReleaseReading(QWidget *window, Done done)
    : QObject(window), m_window(window), m_done(std::move(done))
{
}

void ReleaseReading::setReadersForTests(ReadersFor readers)
{
    testReaders() = std::move(readers);
}

ReleaseReading::~ReleaseReading()
{
    if (!m_thread)
        return;
    m_cancelled->store(true);
    m_thread->wait();
    delete m_thread;
}

void ReleaseReading::start(const TabDef &tab, const QString &path)
{
    // Only one reading at a time: a call during a running one is ignored, not queued.
    if (m_thread)
        return;
    m_tab = &tab;
    // Fresh shared values each time, so a flag left set by a cancelled reading cannot cancel this
    // one.
    m_cancelled = std::make_shared<std::atomic_bool>(false);
    m_entries = std::make_shared<std::atomic_int>(0);
    m_facts = std::make_shared<release::ReleaseFacts>();
    const release::ReleaseKind kind = release::releaseKindOf(tab);
    release::ReleaseReaders chosen = readersFor(kind);
    // The readers move into the lambda, which owns them for the thread's life; readRelease gets
    // plain pointers to them.
    m_thread = QThread::create([readers = std::move(chosen), path, cancelled = m_cancelled, entries = m_entries,
                                facts = m_facts] {
        release::WalkLimits limits;
        limits.cancelled = [cancelled] { return cancelled->load(); };
        limits.progress = [entries](int read) { entries->store(read); };
        QList<release::ReleaseReader *> list;
        for (const std::unique_ptr<release::ReleaseReader> &reader : readers)
            list.append(reader.get());
        *facts = release::readRelease(path, list, limits);
    });
    // `this` lives on the window's thread, so finish runs there and not on the worker.
    connect(m_thread, &QThread::finished, this, &ReleaseReading::finish);

    m_progress = new QProgressDialog(u"Lendo os arquivos do release..."_s, u"Cancelar"_s, 0, 0, m_window);
    m_progress->setObjectName(u"frm_lendoarquivos"_s);
    m_progress->setWindowTitle(u"Ler arquivos"_s);
    m_progress->setWindowModality(Qt::WindowModal);
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    // The range 0..0 makes a busy indicator. This huge minimum keeps the dialog from showing
    // itself; only the ticker shows it.
    m_progress->setMinimumDuration(24 * 3600 * 1000); // shown by the timer below, not by the dialog
    m_progress->hide();
    connect(m_progress, &QProgressDialog::canceled, this, [cancelled = m_cancelled] { cancelled->store(true); });
    auto *ticker = new QTimer(m_progress);
    // The first tick comes after 400 ms, so a quicker reading never shows the dialog; later ticks
    // refresh the count.
    connect(ticker, &QTimer::timeout, m_progress, [progress = m_progress.data(), entries = m_entries] {
        progress->setLabelText(u"Lendo os arquivos do release... (%1 itens)"_s.arg(entries->load()));
        if (!progress->isVisible())
            progress->show();
    });
    ticker->start(progressDelayMs);
    m_thread->start();
}

void ReleaseReading::finish()
{
    // Deleting the dialog also deletes its ticker. The thread is deleted later because this slot
    // runs from its own signal. Clearing m_thread lets the next start run.
    delete m_progress;
    m_thread->deleteLater();
    m_thread = nullptr;
    // A cancelled reading ends silently, with no callback.
    if (m_cancelled->load())
        return;
    m_done(*m_tab, *m_facts);
}
