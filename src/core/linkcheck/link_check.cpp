/*
 * Turns a post into entries, one per address found, and a list of distinct well-formed addresses,
 * each mapped to the entries that hold it. Bad addresses are judged at once; the rest go to a
 * prober from the loaded module, whose answers come back through m_events into onProbed. The run
 * ends when every distinct address has answered, or on cancel.
 */
#include "core/linkcheck/link_check.h"

#include <QTimer>

#include "core/linkcheck/link_prober_loader.h"

LinkCheck::LinkCheck(QObject *parent)
    : QObject(parent)
{
    // Every answer of the prober reaches this object through this callback.
    m_events.probed = [this](qsizetype urlIndex, const ProbeOutcome &outcome) { onProbed(urlIndex, outcome); };
}

LinkCheck::~LinkCheck()
{
    if (m_prober)
        m_prober->cancel();
}

bool LinkCheck::start(const QString &post, QString *error)
{
    // The old run is cancelled before the lists are cleared, so none of its answers land on the
    // new entries.
    if (m_prober)
        m_prober->cancel();
    listEntries(post);
    m_running = true;
    emit progressed(0, m_entries.size());
    judgeBadAddresses();
    if (m_urls.isEmpty()) {
        // Finished, but after the caller has had a chance to connect and show.
        QTimer::singleShot(0, this, [this] {
            // A cancel or a new start in the meantime makes this a no-op.
            if (m_running && m_urls.isEmpty())
                finish(false);
        });
        return true;
    }
    if (!ensureProber(error)) {
        m_running = false;
        return false;
    }
    m_prober->start(m_urls);
    return true;
}

void LinkCheck::cancel()
{
    // Without this guard, a second cancel would emit finished again.
    if (!m_running)
        return;
    if (m_prober)
        m_prober->cancel();
    finish(true);
}

void LinkCheck::listEntries(const QString &post)
{
    m_entries.clear();
    m_urls.clear();
    m_entriesOfUrl.clear();
    m_done = 0;
    m_urlsAnswered = 0;
    QHash<QString, qsizetype> urlIndexOf;
    const QList<PostAddress> addresses = addressesInPost(post);
    for (const PostAddress &address : addresses) {
        const qsizetype entryIndex = m_entries.size();
        m_entries.append({address, {}});
        if (!address.wellFormed)
            continue;
        auto it = urlIndexOf.find(address.address);
        // Example: three entries, the first and third with the same address and the second
        // malformed, give one address in m_urls and {0, 2} in m_entriesOfUrl[0].
        if (it == urlIndexOf.end()) {
            it = urlIndexOf.insert(address.address, m_urls.size());
            m_urls.append(QUrl(address.address));
            m_entriesOfUrl.append(QList<qsizetype>());
        }
        m_entriesOfUrl[*it].append(entryIndex);
    }
}

void LinkCheck::judgeBadAddresses()
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const PostAddress &address = m_entries.at(i).address;
        if (!address.wellFormed)
            judge(i, {address.otherScheme ? LinkStatus::Unverifiable : LinkStatus::BadAddress, {}});
    }
}

bool LinkCheck::ensureProber(QString *error)
{
    if (m_prober)
        return true;
    const CreateLinkProberFunction create = loadLinkProberModule(error);
    if (!create)
        return false;
    m_prober.reset(create(&m_limits, &m_events));
    return true;
}

void LinkCheck::onProbed(qsizetype urlIndex, const ProbeOutcome &outcome)
{
    // Drops answers that come after cancel or finish, and any index outside the address list.
    if (!m_running || urlIndex < 0 || urlIndex >= m_urls.size())
        return;
    for (const qsizetype entryIndex : m_entriesOfUrl.at(urlIndex))
        judge(entryIndex, judgeProbe(outcome, m_entries.at(entryIndex).address.expectsImage()));
    // Counts distinct addresses, not entries: one answer may judge several entries.
    if (++m_urlsAnswered == m_urls.size())
        finish(false);
}

void LinkCheck::judge(qsizetype entryIndex, const LinkVerdict &verdict)
{
    m_entries[entryIndex].verdict = verdict;
    // m_done counts entries, so progress runs up to the entry count.
    ++m_done;
    emit entryJudged(entryIndex);
    emit progressed(m_done, m_entries.size());
}

void LinkCheck::finish(bool cancelled)
{
    m_running = false;
    emit finished(cancelled);
}
