/*
 * Looks up games in the Steam store; each request goes to the configured base with Brazilian
 * language and country parameters and expects JSON back. SearchJob either asks appdetails for an
 * app id or runs the store search by name. When an id finds no app, it falls back to searching the
 * same text as a name. FetchJob makes one appdetails request and keeps its data object. valuesOf
 * turns that object into named values such as requirements, system, languages and four screenshot
 * addresses. SteamSource joins the two jobs to parseQuery through KeylessSource.
 */
#include "core/lookup/steam.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrlQuery>

#include "core/lookup/html_text.h"

namespace lookup::steam {

using namespace Qt::StringLiterals;

namespace {

const QString service = u"Steam"_s;
// valuesOf appends exactly this many screenshot values, empty where the store sent fewer.
const int screenshotCount = 4;

Request request(const SourceSettings &settings, const QString &path, QUrlQuery query)
{
    QUrl url = settings.base;
    // The path is appended, so a base that already has a path prefix keeps it.
    url.setPath(url.path() + path);
    query.addQueryItem(u"l"_s, u"brazilian"_s);
    query.addQueryItem(u"cc"_s, u"BR"_s);
    url.setQuery(query);
    return {.url = url, .headers = {{"Accept", "application/json"}}};
}

Request detailsRequest(const SourceSettings &settings, const QString &appId)
{
    return request(settings, u"/api/appdetails"_s, QUrlQuery{{u"appids"_s, appId}});
}

QString joined(const QJsonArray &array, const QString &separator)
{
    QStringList out;
    for (const QJsonValue &v : array) {
        const QString s = v.isObject() ? jsonText(v.toObject(), u"description"_s) : v.toString().trimmed();
        if (!s.isEmpty())
            out.append(s);
    }
    return out.join(separator);
}

QString yearOf(const QString &date)
{
    static const QRegularExpression year(u"\\b(1[89]\\d\\d|2\\d\\d\\d)\\b"_s);
    return year.match(date).captured(1);
}

// appdetails answers {"620": {"success": true, "data": {...}}}; the data,
// or none when the store has no such app.
std::optional<QJsonObject> detailsData(const QJsonObject &reply, const QString &appId)
{
    // A missing appId key gives an empty object whose success reads false, so a reply keyed by
    // another id counts as no such app.
    const QJsonObject entry = reply.value(appId).toObject();
    if (!entry.value(u"success"_s).toBool())
        return std::nullopt;
    return entry.value(u"data"_s).toObject();
}

Candidate candidateOfDetails(const QJsonObject &data)
{
    // The year is pulled from the free-text release date by yearOf; the thumbnail is the capsule
    // image.
    return {.id = jsonText(data, u"steam_appid"_s),
            .title = jsonText(data, u"name"_s),
            .originalTitle = {},
            .year = yearOf(jsonText(data.value(u"release_date"_s).toObject(), u"date"_s)),
            .thumbnail = QUrl(jsonText(data, u"capsule_imagev5"_s))};
}

// ---- Searching -------------------------------------------------------------

class SearchJob : public Job
{
public:
    SearchJob(const Query &query, const SourceSettings &settings)
        : m_query(query)
        , m_settings(settings)
        , m_byId(!query.appId.isEmpty())
    {
    }

    Request next() override
    {
        // m_byId starts true only when parseQuery found an app id, and take may clear it to turn
        // the next request into a name search.
        if (m_byId)
            return detailsRequest(m_settings, m_query.appId);
        return request(m_settings, u"/api/storesearch/"_s, QUrlQuery{{u"term"_s, m_query.name}});
    }

    bool take(const QByteArray &body) override
    {
        const std::optional<QJsonObject> reply = jsonObjectOf(body);
        if (!reply) {
            m_failure = badReplyOf(service);
            return false;
        }
        if (m_byId) {
            if (const std::optional<QJsonObject> data = detailsData(*reply, m_query.appId)) {
                m_candidates = {candidateOfDetails(*data)};
                return false;
            }
            // No such app: a number may still be a name ("1943").
            m_byId = false;
            // Example: "1943" carries both name and appId; with no app 1943, true asks for a store
            // search for "1943". An address or "steam:N" has no name, so it ends with no
            // candidates and no failure.
            return !m_query.name.isEmpty();
        }
        for (const QJsonValue &item : reply->value(u"items"_s).toArray()) {
            const QJsonObject o = item.toObject();
            // Items without a type field are kept; only those whose type is something other than
            // app are skipped.
            if (o.contains(u"type"_s) && jsonText(o, u"type"_s) != u"app")
                continue;
            // Search results give no release year here, so year stays empty.
            m_candidates.append({.id = jsonText(o, u"id"_s), .title = jsonText(o, u"name"_s), .originalTitle = {},
                                 .year = {}, .thumbnail = QUrl(jsonText(o, u"tiny_image"_s))});
        }
        return false;
    }

    std::optional<Failure> failure() const override { return m_failure; }
    QList<Candidate> candidates() const override { return m_candidates; }

private:
    Query m_query;
    SourceSettings m_settings;
    bool m_byId;
    QList<Candidate> m_candidates;
    std::optional<Failure> m_failure;
};

// ---- Fetching --------------------------------------------------------------

class FetchJob : public Job
{
public:
    FetchJob(const Candidate &candidate, const SourceSettings &settings)
        : m_id(candidate.id)
        , m_settings(settings)
    {
    }

    Request next() override { return detailsRequest(m_settings, m_id); }

    bool take(const QByteArray &body) override
    {
        const std::optional<QJsonObject> reply = jsonObjectOf(body);
        if (!reply) {
            m_failure = badReplyOf(service);
            return false;
        }
        const std::optional<QJsonObject> data = detailsData(*reply, m_id);
        // Unlike the search, a missing app is a NotFound failure naming the id.
        if (!data)
            m_failure = Failure{Failure::Kind::NotFound, u"A loja Steam não tem o jogo "_s + m_id + u'.'};
        else
            m_data = *data;
        return false;
    }

    std::optional<Failure> failure() const override { return m_failure; }
    // m_data stays an empty object unless a good reply with data arrived.
    Fetched fetched() const override { return valuesOf(m_data); }

private:
    QString m_id;
    SourceSettings m_settings;
    QJsonObject m_data;
    std::optional<Failure> m_failure;
};

class SteamSource : public KeylessSource<SearchJob, FetchJob, parseQuery>
{
public:
    QString id() const override { return u"steam"_s; }
    QString serviceName() const override { return service; }
    QString baseKey() const override { return u"steam"_s; }
    QUrl defaultBase() const override { return QUrl(u"https://store.steampowered.com"_s); }
    QString queryPrompt() const override { return u"Nome do jogo, endereço da loja Steam ou número do app:"_s; }
    QString queryExample() const override { return u"Portal 2"_s; }
    QString secondColumnCaption() const override { return {}; }

    QString reference(const Candidate &candidate) const override { return u"steam:"_s + candidate.id; }

    int certainMatch(const QString &text, const QList<Candidate> &candidates) const override
    {
        // A lone candidate is taken without comparing titles.
        if (candidates.size() == 1)
            return 0;
        // For an address or "steam:N" the parsed name is empty, which is what onlyTitleMatch
        // receives.
        return onlyTitleMatch(parseQuery(text).name, candidates);
    }
};

// The minimum requirements' lines, without their heading ("Mínimos:").
QStringList requirementLines(const QJsonObject &data)
{
    // A game with no requirements has an empty array where the object goes.
    const QString html = jsonText(data.value(u"pc_requirements"_s).toObject(), u"minimum"_s);
    // The HTML is turned to plain text and split into lines with empty lines dropped, so the
    // result has one requirement a line.
    QStringList lines = html::plainText(html).split(u'\n', Qt::SkipEmptyParts);
    static const QRegularExpression heading(u"^[^:]*:$"_s);
    // Example: "Mínimos:" is removed as a first line holding only text ending in a colon; a first
    // line such as "SO: Windows 10" does not match and stays.
    if (!lines.isEmpty() && heading.match(lines.first()).hasMatch())
        lines.removeFirst();
    return lines;
}

// The operating system's line ("SO: Windows 10 64 bits"; "SO *:" where a
// footnote follows).
QString systemOf(const QStringList &requirements)
{
    // The label may be Portuguese or English, in any case, with an optional asterisk before the
    // colon; "SO *: Windows 10" gives "Windows 10", and the first matching line wins.
    static const QRegularExpression system(u"^(?:SO|OS|Sistema operacional)\\s*\\*?\\s*:\\s*(.+)$"_s,
                                           QRegularExpression::CaseInsensitiveOption);
    for (const QString &line : requirements) {
        if (const auto m = system.match(line); m.hasMatch())
            return m.captured(1).trimmed();
    }
    return {};
}

// "Inglês<strong>*</strong>, Português - Brasil<br><strong>*</strong>idiomas
// com suporte total de áudio": the languages, without the audio footnote.
QString languagesOf(const QJsonObject &data)
{
    const QStringList lines = html::plainText(jsonText(data, u"supported_languages"_s)).split(u'\n', Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return {};
    // Only the first line is kept, which drops the footnote after the line break; asterisks are
    // removed and spaces collapsed.
    return QString(lines.first()).remove(u'*').simplified();
}

// The short description, else the long one's first paragraphs.
QString descriptionOf(const QJsonObject &data)
{
    const QString shortOne = html::plainText(jsonText(data, u"short_description"_s));
    if (!shortOne.isEmpty())
        return shortOne;
    // Paragraphs are split on blank lines, and at most the first two are joined back.
    const QStringList paragraphs = html::plainText(jsonText(data, u"about_the_game"_s)).split(u"\n\n"_s);
    return paragraphs.mid(0, 2).join(u"\n\n"_s);
}

} // namespace

Fetched valuesOf(const QJsonObject &data)
{
    const QStringList requirements = requirementLines(data);
    // A game counts as PC when the store marks Windows or any minimum requirements exist;
    // otherwise the pc value is empty rather than a negative word.
    const bool pc = data.value(u"platforms"_s).toObject().value(u"windows"_s).toBool() || !requirements.isEmpty();
    Fetched out;
    out.values = {
        {u"title"_s, jsonText(data, u"name"_s)},
        {u"header"_s, jsonText(data, u"header_image"_s)},
        {u"description"_s, descriptionOf(data)},
        {u"pc"_s, pc ? u"sim"_s : QString()},
        {u"requirements"_s, requirements.join(u'\n')},
        {u"system"_s, systemOf(requirements)},
        {u"languages"_s, languagesOf(data)},
        // Every genre, one a line: the list takes the first it has.
        {u"genres"_s, joined(data.value(u"genres"_s).toArray(), u"\n"_s)},
        {u"year"_s, yearOf(jsonText(data.value(u"release_date"_s).toObject(), u"date"_s))},
        {u"developer"_s, joined(data.value(u"developers"_s).toArray(), u", "_s)},
        {u"site"_s, jsonText(data, u"website"_s)},
    };
    const QJsonArray screenshots = data.value(u"screenshots"_s).toArray();
    // at() past the array's end gives an undefined value whose object is empty, so missing
    // screenshots become empty values.
    for (int i = 0; i < screenshotCount; ++i) {
        const QString address = jsonText(screenshots.at(i).toObject(), u"path_full"_s);
        out.values.append({u"screenshot"_s + QString::number(i + 1), address});
    }
    return out;
}

Query parseQuery(const QString &typed)
{
    const QString text = typed.simplified();
    static const QRegularExpression address(u"store\\.steampowered\\.com/app/(\\d+)"_s);
    static const QRegularExpression prefixed(u"^steam:\\s*(\\d+)$"_s, QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression number(u"^\\d+$"_s);
    // The address is tried first, so a store link with a slug after the id still yields just the
    // id; "steam:620" likewise gives only an id.
    if (const auto m = address.match(text); m.hasMatch())
        return {.name = {}, .appId = m.captured(1)};
    if (const auto m = prefixed.match(text); m.hasMatch())
        return {.name = {}, .appId = m.captured(1)};
    // A bare number fills both fields so SearchJob can fall back to a name search.
    if (number.match(text).hasMatch())
        return {.name = text, .appId = text};
    return {.name = text, .appId = {}};
}

const Source &source()
{
    static const SteamSource instance;
    return instance;
}

} // namespace lookup::steam
