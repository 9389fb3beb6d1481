#pragma once

#include <QObject>

#include <memory>

#include "core/lookup/lookup.h"

namespace lookup {

class HttpTransport;

// Runs a source's searches and fetches over the network module, one at a
// time, without blocking the thread it lives on: every answer comes back as
// a signal. The module is loaded on the first request.
class Session : public QObject
{
    Q_OBJECT

public:
    Session(const Source &source, const SourceSettings &settings, QObject *parent = nullptr);
    ~Session() override;

    static constexpr int defaultTimeoutMs = 10'000;
    // Per request; tests shorten it.
    void setTimeoutMs(int timeoutMs) { m_timeoutMs = timeoutMs; }
    int timeoutMs() const { return m_timeoutMs; }

    const Source &source() const { return m_source; }

    // Each replaces whatever runs still.
    void search(const QString &query, const Options &options);
    void fetch(const Candidate &candidate, const Options &options);
    // Stops what runs; no signal follows.
    void cancel();
    bool isRunning() const { return m_job != nullptr; }

signals:
    // What the session does now, for a progress line.
    void progress(const QString &step);
    // A search's candidates, best first; never empty (no match is a failure).
    void searched(const QList<lookup::Candidate> &candidates);
    void fetched(const lookup::Fetched &fetched);
    void failed(const lookup::Failure &failure);

private:
    enum class Purpose { Search, Fetch };
    void run(std::unique_ptr<Job> job, Purpose purpose);
    void sendNext();
    void received(const Reply &reply);
    void finish();
    void fail(const Failure &failure);
    bool ensureTransport();

    const Source &m_source;
    SourceSettings m_settings;
    int m_timeoutMs = defaultTimeoutMs;
    std::unique_ptr<HttpTransport> m_transport;
    std::unique_ptr<Job> m_job;
    Purpose m_purpose = Purpose::Search;
    QString m_query;
    quint64 m_run = 0; // tells a stale answer from the current one
};

} // namespace lookup
