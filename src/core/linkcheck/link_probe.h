#pragma once

#include <functional>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

// What the link checker asks of the network. The asking lives in a module of
// its own (rozevuz_network), the only code of the program that links
// QtNetwork, loaded the first time a check runs; this header is all the two
// share.

// What came back for one address.
struct ProbeOutcome
{
    enum class Kind {
        Answered,          // an HTTP answer: see httpStatus
        TimedOut,          // no whole answer within the time allowed
        ConnectionRefused, // nothing listens there
        HostNotFound,      // the name does not resolve
        Failed,            // anything else the network reports: see errorText
    };
    Kind kind = Kind::Failed;
    int httpStatus = 0;
    QByteArray contentType; // of the last answer, after redirects
    QUrl finalUrl;          // where the redirects ended
    int redirects = 0;      // how many were followed
    QString errorText;
};

struct LinkProbeLimits
{
    int parallel = 6;          // requests at once
    int timeoutMs = 10'000;    // per address, the fall-back request included
    int maxRedirects = 10;
};

struct LinkProbeEvents
{
    // Each address of start()'s list, once, by its index there.
    std::function<void(qsizetype index, const ProbeOutcome &outcome)> probed;
};

class LinkProber
{
public:
    virtual ~LinkProber() = default;
    // Asks about every address: a HEAD request, and a ranged GET where HEAD is
    // refused. Replaces any run still going.
    virtual void start(const QList<QUrl> &urls) = 0;
    // Drops every request still open or waiting; nothing more is reported.
    virtual void cancel() = 0;
};

// The module's one entry point. `events` must outlive the prober.
using CreateLinkProberFunction = LinkProber *(*)(const LinkProbeLimits *limits, const LinkProbeEvents *events);
inline constexpr char createLinkProberSymbol[] = "rozevuz_create_link_prober";
