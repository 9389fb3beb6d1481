#pragma once

#include <memory>

#include <QHash>
#include <QList>
#include <QObject>
#include <QUrl>

#include "core/linkcheck/link_probe.h"
#include "core/linkcheck/link_verdict.h"
#include "core/bbcode/post_addresses.h"

// One check of every address of a post: bad addresses are judged at once,
// each distinct web address is asked about once (through the link-check
// module, loaded on the first run) and its answer judged for every place it
// appears. Runs on the event loop; nothing is sent before start().
class LinkCheck : public QObject
{
    Q_OBJECT

public:
    struct Entry
    {
        PostAddress address;
        LinkVerdict verdict;
    };

    explicit LinkCheck(QObject *parent = nullptr);
    ~LinkCheck() override;

    // Starts checking the post's addresses, replacing a check still running.
    // False, with the reason in `error`, when the module cannot be loaded;
    // the entries are listed (unchecked) all the same.
    bool start(const QString &post, QString *error);
    // Stops asking; the addresses not answered yet stay unchecked.
    void cancel();

    bool isRunning() const { return m_running; }
    const QList<Entry> &entries() const { return m_entries; }
    qsizetype doneCount() const { return m_done; }

    // Tests shorten the time allowed per address.
    void setLimits(const LinkProbeLimits &limits) { m_limits = limits; }

signals:
    void entryJudged(qsizetype index);
    void progressed(qsizetype done, qsizetype total);
    // After the last answer, or after cancel().
    void finished(bool cancelled);

private:
    void listEntries(const QString &post);
    void judgeBadAddresses();
    bool ensureProber(QString *error);
    void onProbed(qsizetype urlIndex, const ProbeOutcome &outcome);
    void judge(qsizetype entryIndex, const LinkVerdict &verdict);
    void finish(bool cancelled);

    QList<Entry> m_entries;
    QList<QUrl> m_urls;                        // the distinct web addresses asked about
    QList<QList<qsizetype>> m_entriesOfUrl;    // for each of them, the entries that hold it
    qsizetype m_done = 0;
    qsizetype m_urlsAnswered = 0;
    bool m_running = false;
    LinkProbeLimits m_limits;
    LinkProbeEvents m_events; // before the prober, which holds a pointer to it
    std::unique_ptr<LinkProber> m_prober;
};
