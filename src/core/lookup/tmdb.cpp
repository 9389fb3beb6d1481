/*
 * Looks up films and series on TMDB in Brazilian Portuguese. parseQuery reads the typed text as an
 * IMDb id, a TMDB address or "tmdb:N", or a title with an optional trailing year. SearchJob turns
 * that into a find, a direct item or a search request, and retries once without the year when a
 * year-filtered title search finds nothing. FetchJob first gets the item with credits, videos,
 * images and translations appended; for a series with a chosen season it then asks for that season
 * and hands both objects to seriesValues, while films go to movieValues. TmdbSource is
 * instantiated once per media, and both instances share one key name.
 */
#include "core/lookup/tmdb.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrlQuery>

#include <algorithm>

#include "core/lookup/tmdb_facts.h"

namespace lookup::tmdb {

using namespace Qt::StringLiterals;

namespace {

// Image requests accept Portuguese, English and images with no language; video requests only
// Portuguese and English.
const QString language = u"pt-BR"_s;
const QString imageLanguages = u"pt,en,null"_s;
const QString videoLanguages = u"pt,en"_s;

// ---- The query -------------------------------------------------------------

std::optional<Query> idQuery(const QString &text)
{
    // Matched anywhere in the text, so an IMDb address works as well as a bare id; it is tried
    // before the TMDB forms.
    static const QRegularExpression imdb(u"\\b(tt\\d{7,})\\b"_s);
    // Both movie and tv addresses give a TmdbId; the source's own media decides which path is then
    // requested.
    static const QRegularExpression tmdbAddress(u"themoviedb\\.org/(?:movie|tv)/(\\d+)"_s);
    static const QRegularExpression tmdbId(u"^tmdb:\\s*(\\d+)$"_s, QRegularExpression::CaseInsensitiveOption);
    if (const auto m = imdb.match(text); m.hasMatch())
        return Query{.kind = Query::Kind::ImdbId, .id = m.captured(1)};
    if (const auto m = tmdbAddress.match(text); m.hasMatch())
        return Query{.kind = Query::Kind::TmdbId, .id = m.captured(1)};
    if (const auto m = tmdbId.match(text); m.hasMatch())
        return Query{.kind = Query::Kind::TmdbId, .id = m.captured(1)};
    return std::nullopt;
}

bool plausibleYear(int year)
{
    // From 1874 to ten years past the current year; a trailing four-digit number outside this
    // range stays part of the title.
    return year >= 1874 && year <= QDate::currentDate().year() + 10;
}

// ---- Requests ----------------------------------------------------------------

// A v3 key is 32 hexadecimal digits and goes in the query; anything else is a
// read-access token, sent as a Bearer header (both are documented).
bool isV3Key(const QString &key)
{
    static const QRegularExpression v3(u"^[0-9a-fA-F]{32}$"_s);
    return v3.match(key).hasMatch();
}

Request request(const SourceSettings &settings, const QString &path, QUrlQuery query)
{
    QUrl url = settings.base;
    url.setPath(url.path() + path);
    query.addQueryItem(u"language"_s, language);
    if (isV3Key(settings.key))
        query.addQueryItem(u"api_key"_s, settings.key);
    url.setQuery(query);
    // Marked as carrying the key whichever way the key is sent.
    Request out{.url = url, .headers = {{"Accept", "application/json"}}, .carriesKey = true};
    if (!isV3Key(settings.key))
        out.headers.append({"Authorization", "Bearer " + settings.key.toUtf8()});
    return out;
}

QString mediaPath(Media media)
{
    return media == Media::Movie ? u"movie"_s : u"tv"_s;
}

QUrl imageUrl(const SourceSettings &settings, const QString &size, const QString &path)
{
    if (path.isEmpty())
        return {};
    QUrl url = settings.imageBase;
    url.setPath(url.path() + u'/' + size + path);
    return url;
}

// ---- Reading replies -----------------------------------------------------------

Candidate candidateOf(const QJsonObject &item, Media media, const SourceSettings &settings)
{
    // Films and series name their fields differently; the year is the first four characters of the
    // date, which is empty when there is no date.
    const bool movie = media == Media::Movie;
    return {
        .id = jsonText(item, u"id"_s),
        .title = jsonText(item, movie ? u"title"_s : u"name"_s),
        .originalTitle = jsonText(item, movie ? u"original_title"_s : u"original_name"_s),
        .year = jsonText(item, movie ? u"release_date"_s : u"first_air_date"_s).left(4),
        .thumbnail = imageUrl(settings, u"w92"_s, jsonText(item, u"poster_path"_s)),
    };
}

Failure badReply()
{
    return badReplyOf(u"TMDB"_s);
}

// ---- Searching -------------------------------------------------------------------

class SearchJob : public Job
{
public:
    SearchJob(Media media, const Query &query, const SourceSettings &settings)
        : m_media(media)
        , m_query(query)
        , m_settings(settings)
    {
    }

    Request next() override
    {
        switch (m_query.kind) {
        case Query::Kind::ImdbId:
            // The IMDb id goes through find, which answers for both media; take then reads the
            // results list that matches this source's media.
            return request(m_settings, u"/find/"_s + m_query.id, QUrlQuery{{u"external_source"_s, u"imdb_id"_s}});
        case Query::Kind::TmdbId:
            // A TMDB id fetches the item itself, and take reads that single object as the only
            // candidate.
            return request(m_settings, u'/' + mediaPath(m_media) + u'/' + m_query.id, {});
        case Query::Kind::Title:
            break;
        }
        QUrlQuery query{{u"query"_s, m_query.title}, {u"include_adult"_s, u"false"_s}};
        // The year filter's parameter name differs between films and series.
        if (m_query.year > 0) {
            query.addQueryItem(m_media == Media::Movie ? u"year"_s : u"first_air_date_year"_s,
                               QString::number(m_query.year));
        }
        return request(m_settings, u"/search/"_s + mediaPath(m_media), query);
    }

    bool take(const QByteArray &body) override
    {
        const std::optional<QJsonObject> parsed = jsonObjectOf(body);
        if (!parsed) {
            m_failure = badReply();
            return false;
        }
        const QJsonObject &reply = *parsed;
        if (m_query.kind == Query::Kind::TmdbId) {
            m_candidates = {candidateOf(reply, m_media, m_settings)};
            return false;
        }
        const QString list = m_query.kind == Query::Kind::ImdbId
                                 ? (m_media == Media::Movie ? u"movie_results"_s : u"tv_results"_s)
                                 : u"results"_s;
        for (const QJsonValue &item : reply.value(list).toArray())
            m_candidates.append(candidateOf(item.toObject(), m_media, m_settings));
        // "Blade Runner 2049": a number at the end that was no year after all.
        if (m_candidates.isEmpty() && m_query.kind == Query::Kind::Title && m_query.year > 0) {
            // The year goes back onto the title and the search runs again; with the year now 0,
            // this retry happens at most once.
            m_query.title += u' ' + QString::number(m_query.year);
            m_query.year = 0;
            return true;
        }
        return false;
    }

    std::optional<Failure> failure() const override { return m_failure; }
    QList<Candidate> candidates() const override { return m_candidates; }

private:
    Media m_media;
    Query m_query;
    SourceSettings m_settings;
    QList<Candidate> m_candidates;
    std::optional<Failure> m_failure;
};

// ---- Fetching ----------------------------------------------------------------------

class FetchJob : public Job
{
public:
    FetchJob(Media media, const Candidate &candidate, const Options &options, const SourceSettings &settings)
        : m_media(media)
        , m_id(candidate.id)
        , m_options(options)
        , m_settings(settings)
    {
    }

    Request next() override
    {
        // An empty m_details marks the first round, which asks for the item's details.
        if (m_details.isEmpty()) {
            const QString appended = m_media == Media::Movie
                                         ? u"credits,videos,release_dates,images,translations"_s
                                         : u"credits,videos,external_ids,images,translations"_s;
            return request(m_settings, u'/' + mediaPath(m_media) + u'/' + m_id,
                           QUrlQuery{{u"append_to_response"_s, appended},
                                     {u"include_image_language"_s, imageLanguages},
                                     {u"include_video_language"_s, videoLanguages}});
        }
        // Only reached for a series with a season above 0, after the details have arrived.
        return request(m_settings, u"/tv/"_s + m_id + u"/season/"_s + QString::number(m_options.season),
                       QUrlQuery{{u"append_to_response"_s, u"images,translations"_s},
                                 {u"include_image_language"_s, imageLanguages}});
    }

    bool take(const QByteArray &body) override
    {
        const std::optional<QJsonObject> reply = jsonObjectOf(body);
        // An empty object counts as a bad reply too; stored as m_details, it would leave the
        // first-round marker empty and send the details request again.
        if (!reply || reply->isEmpty()) {
            m_failure = badReply();
            return false;
        }
        if (m_details.isEmpty()) {
            m_details = *reply;
            // Only a series with a chosen season needs the second request.
            return m_media == Media::Series && m_options.season > 0;
        }
        m_season = *reply;
        return false;
    }

    bool refused(int status) override
    {
        // With details already held, a 404 can only answer the season request; a 404 on the
        // details themselves sets no failure here.
        if (status == 404 && !m_details.isEmpty()) {
            m_failure = Failure{Failure::Kind::NotFound, u"O TMDB não tem a temporada "_s
                                                             + QString::number(m_options.season) + u" desta série."_s};
        }
        return false;
    }

    std::optional<Failure> failure() const override { return m_failure; }

    Fetched fetched() const override
    {
        // m_season stays empty for films and for series with no season chosen.
        const Facts facts{.details = m_details, .season = m_season, .options = m_options,
                          .imageBase = m_settings.imageBase};
        return m_media == Media::Movie ? movieValues(facts) : seriesValues(facts);
    }

private:
    Media m_media;
    QString m_id;
    Options m_options;
    SourceSettings m_settings;
    QJsonObject m_details;
    QJsonObject m_season;
    std::optional<Failure> m_failure;
};

// ---- Choosing --------------------------------------------------------------------

class TmdbSource : public Source
{
public:
    explicit TmdbSource(Media media)
        : m_media(media)
    {
    }

    QString id() const override { return m_media == Media::Movie ? u"tmdb-movie"_s : u"tmdb-tv"_s; }
    QString serviceName() const override { return u"TMDB"_s; }
    QString keyName() const override { return u"tmdb"_s; }
    QString baseKey() const override { return u"tmdb"_s; }
    QUrl defaultBase() const override { return QUrl(u"https://api.themoviedb.org/3"_s); }
    QString queryPrompt() const override { return u"Título (e ano), endereço ou id do IMDb, endereço do TMDB:"_s; }
    QString queryExample() const override { return u"Cidade de Deus 2002"_s; }
    QString imageBaseKey() const override { return u"tmdb_imagens"_s; }
    QUrl defaultImageBase() const override { return QUrl(u"https://image.tmdb.org/t/p"_s); }

    std::unique_ptr<Job> search(const QString &text, const Options &, const SourceSettings &settings) const override
    {
        return std::make_unique<SearchJob>(m_media, parseQuery(text), settings);
    }

    std::unique_ptr<Job> fetch(const Candidate &candidate, const Options &options,
                               const SourceSettings &settings) const override
    {
        return std::make_unique<FetchJob>(m_media, candidate, options, settings);
    }

    QString reference(const Candidate &candidate) const override { return candidateReference(candidate); }

    int certainMatch(const QString &text, const QList<Candidate> &candidates) const override
    {
        // A lone candidate is taken without comparing titles.
        if (candidates.size() == 1)
            return 0;
        const Query query = parseQuery(text);
        // An id query has no title to compare, so the choice is left open.
        if (query.kind != Query::Kind::Title)
            return -1;
        const QString wanted = comparableTitle(query.title);
        int found = -1;
        for (int i = 0; i < candidates.size(); ++i) {
            const Candidate &c = candidates.at(i);
            // Either the translated or the original title may match after comparableTitle; a year
            // in the query must equal the candidate's year text.
            const bool sameTitle = comparableTitle(c.title) == wanted || comparableTitle(c.originalTitle) == wanted;
            const bool sameYear = query.year == 0 || c.year == QString::number(query.year);
            if (!sameTitle || !sameYear)
                continue;
            // A second match makes the choice uncertain; no match at all also returns -1.
            if (found >= 0)
                return -1;
            found = i;
        }
        return found;
    }

private:
    Media m_media;
};

} // namespace

Query parseQuery(const QString &typed)
{
    const QString text = typed.simplified();
    if (const std::optional<Query> id = idQuery(text))
        return *id;
    // Example: "Cidade de Deus 2002" gives title "Cidade de Deus" and year 2002, and "Cidade de
    // Deus (2002)" gives the same through the parenthesised group; the lazy title leaves the last
    // four digits to the year.
    static const QRegularExpression trailingYear(u"^(.+?)\\s*(?:\\((\\d{4})\\)|\\b(\\d{4}))$"_s);
    if (const auto m = trailingYear.match(text); m.hasMatch()) {
        const int year = (m.captured(2).isEmpty() ? m.captured(3) : m.captured(2)).toInt();
        // An implausible year leaves the whole text as the title.
        if (plausibleYear(year))
            return Query{.title = m.captured(1), .year = year};
    }
    return Query{.title = text};
}

const Source &movieSource()
{
    // There is one static instance per media, so movieSource and seriesSource each return a single
    // shared object.
    static const TmdbSource source(Media::Movie);
    return source;
}

const Source &seriesSource()
{
    static const TmdbSource source(Media::Series);
    return source;
}

QString candidateReference(const Candidate &candidate)
{
    // This is the same "tmdb:N" form that idQuery reads back as a TMDB id.
    return u"tmdb:"_s + candidate.id;
}

} // namespace lookup::tmdb
