#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

// Filling a tab from an outside database. A source (the movie database, and
// later the game store, the music and the book databases) turns what the
// member typed into candidates, and a chosen candidate into named values
// ("title", "synopsis", "cast"...). A tab's table says which source it uses
// and which value goes into which field (lookup_fill.h). Everything here is
// QtCore: the requests a source needs and the reading of the replies; the
// network module only carries the requests (http_transport.h).
class IniFile;

namespace lookup {

// The most a reply may bring, by kind: a lookup's JSON, a picture (a
// thumbnail, a cover), an image host's answer to an upload.
inline constexpr qint64 jsonReplyLimit = 8 << 20;
inline constexpr qint64 pictureReplyLimit = 16 << 20;
inline constexpr qint64 uploadAnswerLimit = 1 << 20;

// One GET request. The headers carry what a service asks of its clients (a
// key, a User-Agent naming the program).
struct Request
{
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;
    // A service that asks for room between requests: at least this long
    // between two such requests to the same host, from any session. The
    // session waits its turn rather than fail.
    int spacingMs = 0;
    // The member's key travels with it (in a header or the address): a
    // redirect to another scheme, host or port is not followed, so the key
    // goes only to its own service. A POST is held to the same rule, since
    // its body (the picture, a host's key) would be sent again.
    bool carriesKey = false;
    // The reply is given up, and its memory given back, as soon as more than
    // this has arrived.
    qint64 maxReplyBytes = jsonReplyLimit;
};

// What came back for one request.
struct Reply
{
    enum class Failure {
        None,             // an HTTP answer: see status
        TimedOut,         // no whole answer in the time allowed
        NoConnection,     // refused, host not found, network down
        KeptHome,         // a redirect to another place that the key or body may not follow: see redirectedTo
        BadRedirect,      // a redirect to an address that is not the web's, or from https to http: see redirectedTo
        TooManyRedirects, // a redirect loop
        TooLarge,         // more than the request's maxReplyBytes
        Other,            // see networkError
    };
    Failure failure = Failure::None;
    int status = 0;
    QByteArray body;
    QByteArray retryAfter; // the Retry-After header, when there is one
    QUrl redirectedTo;
    QString networkError; // what went wrong, in Portuguese, for Other
};

// What went wrong with a reply that has no HTTP answer, in Portuguese, to
// follow the service's name ("não respondeu a tempo"); empty for an answer.
QString transportProblem(const Reply &reply, int timeoutMs);

// A title that the member can choose among several.
struct Candidate
{
    QString id;            // the source's own id, "movie/598": enough to fetch it
    QString title;         // in Portuguese where the source has it
    QString originalTitle; // the source says what it holds (secondColumnCaption)
    QString year;
    QUrl thumbnail;        // a small poster, or empty
};

// One named value of a fetched candidate; the order is the source's.
struct Value
{
    QString name;
    QString text; // memo values: lines joined by "\n"
};

struct Fetched
{
    QList<Value> values;
    QStringList notes; // what the member should know ("synopsis in English")

    QString value(const QString &name) const;
};

// Options of a search that some sources read: a series' season and episode.
struct Options
{
    int season = 0;  // 0: none asked
    int episode = 0; // 0: none asked
};

// Why a lookup stopped, in words for the member.
struct Failure
{
    enum class Kind {
        NoKey,
        KeyRefused,
        NothingFound,
        TooManyRequests,
        NoConnection,
        TimedOut,
        NotFound,
        ServerError,
        BadReply,
        NoModule,
    };
    Kind kind = Kind::BadReply;
    QString message;
};

// One search or one fetch: a short conversation of requests. The runner
// asks for the next request, hands its reply back, and repeats until the job
// says it is done or has failed.
class Job
{
public:
    virtual ~Job() = default;
    virtual Request next() = 0;
    // Reads an HTTP 200 reply. Returns false when the job is done (or has
    // failed: see failure()), true when next() has another request.
    virtual bool take(const QByteArray &body) = 0;
    // An HTTP status other than 200 for the last request. Returns true when
    // the job can go on without it (next() has another request), false when
    // it stops; the runner then reports the status.
    virtual bool refused(int status) { Q_UNUSED(status); return false; }
    // An HTTP status other than 200 that leaves the job done and whole all
    // the same (a picture the service has not got); 0 for no answer at all
    // (no connection, no answer in time). Asked before refused().
    virtual bool completeWithout(int status) { Q_UNUSED(status); return false; }
    virtual std::optional<Failure> failure() const { return std::nullopt; }
    // Once done: a search's candidates (best first), a fetch's values.
    virtual QList<Candidate> candidates() const { return {}; }
    virtual Fetched fetched() const { return {}; }
};

// What a source needs to make its requests: its base addresses from
// config.ini's [fontes], and the member's key where the service wants one.
struct SourceSettings
{
    QString key;
    QUrl base;       // the service ("https://api.themoviedb.org/3")
    QUrl imageBase;  // its images, where apart ("https://image.tmdb.org/t/p")
};

// A source declares what the windows, the menus and the settings need of
// it: its id, its service's name, its key's name when it wants one, and its
// keys in config.ini with their defaults. The sources the program knows are
// one list (sources.h).
class Source
{
public:
    virtual ~Source() = default;
    // "tmdb-movie": how a tab's table names it.
    virtual QString id() const = 0;
    // "TMDB": how the messages name the service.
    virtual QString serviceName() const = 0;
    // The name of the member's key in the keyring and of its environment
    // variable's suffix ("tmdb": ROZEVUZ_TMDB_TOKEN); empty when the service
    // wants none.
    virtual QString keyName() const = 0;
    // Its keys in config.ini's [fontes] and their defaults.
    virtual QString baseKey() const = 0;
    virtual QUrl defaultBase() const = 0;
    // What the search box takes, for its caption, and an example of it.
    virtual QString queryPrompt() const = 0;
    virtual QString queryExample() const = 0;
    // The results list's second column: what a candidate's `originalTitle`
    // holds for this source (a book's authors, an album's artist); empty
    // where the source gives nothing there, and the column is not shown.
    virtual QString secondColumnCaption() const { return QStringLiteral("Título original"); }
    virtual QString imageBaseKey() const { return {}; }
    virtual QUrl defaultImageBase() const { return {}; }
    virtual std::unique_ptr<Job> search(const QString &query, const Options &options,
                                        const SourceSettings &settings) const = 0;
    virtual std::unique_ptr<Job> fetch(const Candidate &candidate, const Options &options,
                                       const SourceSettings &settings) const = 0;
    // How the member names a candidate again in a new search ("tmdb:598").
    virtual QString reference(const Candidate &candidate) const = 0;
    // The candidate that a search's list makes certain, or -1 when none or
    // several are equally good: the command line then lists them.
    virtual int certainMatch(const QString &query, const QList<Candidate> &candidates) const = 0;
};

// What the sources that want no key share: the search job is made from the
// query as `parse` reads it, the fetch job from the candidate chosen.
template <typename SearchJob, typename FetchJob, auto parse>
class KeylessSource : public Source
{
public:
    QString keyName() const override { return {}; }

    std::unique_ptr<Job> search(const QString &text, const Options &, const SourceSettings &settings) const override
    {
        return std::make_unique<SearchJob>(parse(text), settings);
    }

    std::unique_ptr<Job> fetch(const Candidate &candidate, const Options &,
                               const SourceSettings &settings) const override
    {
        return std::make_unique<FetchJob>(candidate, settings);
    }
};

// The source's addresses: [fontes] from config.ini (read only), with its
// defaults where a key is missing or empty. The key is left for the caller.
SourceSettings sourceAddresses(const Source &source);

// The address config.ini's [fontes] gives under `key` (trailing slashes
// dropped), or `fallback` where it gives none or a bad one.
QUrl addressOr(const IniFile &ini, const QString &key, const QUrl &fallback);

// A reply's JSON object, or none when the body is not one.
std::optional<QJsonObject> jsonObjectOf(const QByteArray &body);

// A member of a JSON object as text: strings trimmed, numbers written out.
QString jsonText(const QJsonObject &object, const QString &key);

// The one candidate whose title is `wanted`, compared as a member reads it,
// or -1 when none or several are.
int onlyTitleMatch(const QString &wanted, const QList<Candidate> &candidates);

// A title as a member compares it: no case, no accents, no punctuation.
QString comparableTitle(const QString &title);

// The failure of a reply that the source could not read.
Failure badReplyOf(const QString &serviceName);

// A failure's message for a reply that is not a 200.
Failure failureOf(const Reply &reply, const QString &serviceName, int timeoutMs);

} // namespace lookup
