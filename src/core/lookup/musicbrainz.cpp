/*
 * Turns what the member types into an artist and album or a release id, searches MusicBrainz for
 * releases and fetches one of them into named values. A search job sends one request, either a
 * direct release lookup or a Lucene query, and ranks what comes back with `preferred`. A fetch job
 * walks through the release, its first credited artist and the Cover Art Archive listing, with
 * `m_step` deciding both the next request and how the reply is read. A failure at the cover step
 * does not fail the fetch: the earlier values stand, with a note. Each request carries a
 * User-Agent read from the config file, and only the MusicBrainz requests carry
 * `requestSpacingMs`.
 */
#include "core/lookup/musicbrainz.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QUrlQuery>

#include <algorithm>

#include "core/post/forum.h"
#include "core/files/ini_file.h"
#include "core/files/settings.h"

namespace lookup::musicbrainz {

using namespace Qt::StringLiterals;

namespace {

const QString service = u"MusicBrainz"_s;
// Eight, four, four, four and twelve hex digits joined by dashes; `parseQuery` uses it to spot a
// release id.
const QString uuidPattern = u"[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}"_s;

// The path is appended to the base's own path, so a base of ".../ws/2" and "/release/" give
// ".../ws/2/release/". The query is taken by value, so adding fmt=json changes only this copy.
Request musicRequest(const SourceSettings &settings, const QString &path, QUrlQuery query)
{
    QUrl url = settings.base;
    url.setPath(url.path() + path);
    query.addQueryItem(u"fmt"_s, u"json"_s);
    url.setQuery(query);
    return {.url = url,
            .headers = {{"Accept", "application/json"}, {"User-Agent", userAgent()}},
            .spacingMs = requestSpacingMs};
}

// Sets no `spacingMs`, so cover requests are not spaced like the MusicBrainz ones.
Request coverRequest(const SourceSettings &settings, const QString &releaseId)
{
    QUrl url = settings.imageBase;
    url.setPath(url.path() + u"/release/"_s + releaseId + u'/');
    return {.url = url, .headers = {{"Accept", "application/json"}, {"User-Agent", userAgent()}}};
}

// "Milton Nascimento & Lô Borges": the names with their join phrases.
QString artistCredit(const QJsonObject &release)
{
    QString out;
    for (const QJsonValue &credit : release.value(u"artist-credit"_s).toArray())
        out += credit.toObject().value(u"name"_s).toString() + credit.toObject().value(u"joinphrase"_s).toString();
    return out.trimmed();
}

// Uses the release's own "track-count" when it has one, and otherwise adds up its media: media of
// 10 and 12 tracks give 22.
int trackCount(const QJsonObject &release)
{
    if (release.contains(u"track-count"_s))
        return release.value(u"track-count"_s).toInt();
    int count = 0;
    for (const QJsonValue &medium : release.value(u"media"_s).toArray())
        count += medium.toObject().value(u"track-count"_s).toInt();
    return count;
}

// The release the member most likely wants first: official, the earliest,
// the most complete track list.
bool preferred(const QJsonObject &a, const QJsonObject &b)
{
    // The tests run in order and the first that differs decides: official before not, dated before
    // undated, earlier year, more tracks, then the full date text. Two official 1972 releases with
    // 21 and 12 tracks put the 21-track one first.
    const bool officialA = jsonText(a, u"status"_s) == u"Official";
    const bool officialB = jsonText(b, u"status"_s) == u"Official";
    if (officialA != officialB)
        return officialA;
    const QString dateA = jsonText(a, u"date"_s);
    const QString dateB = jsonText(b, u"date"_s);
    if (dateA.isEmpty() != dateB.isEmpty())
        return !dateA.isEmpty();
    if (dateA.left(4) != dateB.left(4))
        return dateA.left(4) < dateB.left(4);
    if (trackCount(a) != trackCount(b))
        return trackCount(a) > trackCount(b);
    return dateA < dateB;
}

// The artist credit goes in `originalTitle`, which fills the second column captioned "Artista".
Candidate candidateOf(const QJsonObject &release, const SourceSettings &settings)
{
    const QString id = jsonText(release, u"id"_s);
    QUrl thumbnail = settings.imageBase;
    thumbnail.setPath(thumbnail.path() + u"/release/"_s + id + u"/front-250"_s);
    return {.id = id,
            .title = jsonText(release, u"title"_s),
            .originalTitle = artistCredit(release),
            .year = jsonText(release, u"date"_s).left(4),
            .thumbnail = thumbnail};
}

// A Lucene phrase: quotes and backslashes escaped.
QString phrase(const QString &text)
{
    // Backslashes are doubled before quotes are escaped, so the backslash added for a quote is not
    // doubled again: a"b becomes "a\"b".
    QString escaped = text;
    escaped.replace(u'\\', u"\\\\"_s).replace(u'"', u"\\\""_s);
    return u'"' + escaped + u'"';
}

// ---- Searching -------------------------------------------------------------

class SearchJob : public Job
{
public:
    SearchJob(const Query &query, const SourceSettings &settings)
        : m_query(query)
        , m_settings(settings)
    {
    }

    // A release id gives a direct lookup, and its reply is the release object itself. Otherwise
    // one Lucene query asks for at most 25 releases. Either way `take` ends the job after the
    // first reply.
    Request next() override
    {
        if (!m_query.releaseId.isEmpty())
            return musicRequest(m_settings, u"/release/"_s + m_query.releaseId,
                                QUrlQuery{{u"inc"_s, u"artist-credits"_s}});
        // The album is always searched for, even when empty; the artist is added only when typed.
        QString lucene = u"release:"_s + phrase(m_query.album);
        if (!m_query.artist.isEmpty())
            lucene += u" AND artist:"_s + phrase(m_query.artist);
        return musicRequest(m_settings, u"/release/"_s, QUrlQuery{{u"query"_s, lucene}, {u"limit"_s, u"25"_s}});
    }

    bool take(const QByteArray &body) override
    {
        const std::optional<QJsonObject> reply = jsonObjectOf(body);
        if (!reply) {
            m_failure = badReplyOf(service);
            return false;
        }
        if (!m_query.releaseId.isEmpty()) {
            m_candidates = {candidateOf(*reply, m_settings)};
            return false;
        }
        QList<QJsonObject> releases;
        for (const QJsonValue &item : reply->value(u"releases"_s).toArray())
            releases.append(item.toObject());
        // Stable, so releases that rank alike keep the service's own order.
        std::stable_sort(releases.begin(), releases.end(), preferred);
        for (const QJsonObject &release : releases)
            m_candidates.append(candidateOf(release, m_settings));
        return false;
    }

    std::optional<Failure> failure() const override { return m_failure; }
    QList<Candidate> candidates() const override { return m_candidates; }

private:
    Query m_query;
    SourceSettings m_settings;
    QList<Candidate> m_candidates;
    std::optional<Failure> m_failure;
};

// ---- Fetching --------------------------------------------------------------

QString mmss(qint64 ms)
{
    // Rounds to the nearest second: 125499 ms gives 125 s, "2:05"; 125500 ms gives "2:06".
    const qint64 seconds = (ms + 500) / 1000;
    return QString::number(seconds / 60) + u':' + QString::number(seconds % 60).rightJustified(2, u'0');
}

struct Genre
{
    QString name;
    int count = 0;
};

// The genres of the release, its group and its artist, most voted first.
QString genresOf(const QList<QJsonArray> &lists)
{
    // The release's genres come first, then the group's, then the artist's.
    QList<Genre> genres;
    for (const QJsonArray &list : lists) {
        for (const QJsonValue &v : list)
            genres.append({jsonText(v.toObject(), u"name"_s), v.toObject().value(u"count"_s).toInt()});
    }
    // On equal counts the earlier list wins, and a name found more than once keeps its first,
    // highest-voted place.
    std::stable_sort(genres.begin(), genres.end(), [](const Genre &a, const Genre &b) { return a.count > b.count; });
    QStringList names;
    for (const Genre &g : genres) {
        if (!g.name.isEmpty() && !names.contains(g.name))
            names.append(g.name);
    }
    return names.join(u'\n');
}

QString officialSite(const QJsonObject &artist)
{
    // Takes the first relation of that type and ignores any after it.
    for (const QJsonValue &v : artist.value(u"relations"_s).toArray()) {
        const QJsonObject relation = v.toObject();
        if (jsonText(relation, u"type"_s) == u"official homepage")
            return jsonText(relation.value(u"url"_s).toObject(), u"resource"_s);
    }
    return {};
}

// The Cover Art Archive's front image at 500 px.
QString frontCover(const QJsonObject &index)
{
    // Takes the first image marked front; when it has no "500" thumbnail, it falls back to
    // "large".
    for (const QJsonValue &v : index.value(u"images"_s).toArray()) {
        const QJsonObject image = v.toObject();
        if (!image.value(u"front"_s).toBool())
            continue;
        const QJsonObject thumbnails = image.value(u"thumbnails"_s).toObject();
        const QString sized = jsonText(thumbnails, u"500"_s);
        return sized.isEmpty() ? jsonText(thumbnails, u"large"_s) : sized;
    }
    return {};
}

// Sends the release request, then the artist request, then the cover request. `take` moves the
// step on and returns true while a request is still to come.
class FetchJob : public Job
{
public:
    FetchJob(const Candidate &candidate, const SourceSettings &settings)
        : m_id(candidate.id)
        , m_settings(settings)
    {
    }

    Request next() override
    {
        switch (m_step) {
        case Step::Release:
            return musicRequest(m_settings, u"/release/"_s + m_id,
                                QUrlQuery{{u"inc"_s, u"artist-credits+labels+recordings+genres+release-groups"_s}});
        case Step::Artist:
            return musicRequest(m_settings, u"/artist/"_s + m_artistId, QUrlQuery{{u"inc"_s, u"url-rels+genres"_s}});
        // Cover drops out of the switch to the request after it.
        case Step::Cover:
            break;
        }
        return coverRequest(m_settings, m_id);
    }

    bool take(const QByteArray &body) override
    {
        const std::optional<QJsonObject> reply = jsonObjectOf(body);
        // A cover reply that is not JSON is treated like a failed cover step:
        // `completeWithout(200)` returns true, so `take` returns false and the job ends with what
        // it has.
        if (!reply && m_step == Step::Cover)
            return !completeWithout(200);
        if (!reply) {
            m_failure = badReplyOf(service);
            return false;
        }
        switch (m_step) {
        case Step::Release: {
            m_release = *reply;
            const QJsonArray credits = m_release.value(u"artist-credit"_s).toArray();
            m_artistId = jsonText(credits.first().toObject().value(u"artist"_s).toObject(), u"id"_s);
            // A release with no artist id skips the artist step, leaving `m_artist` empty, so the
            // site is empty and only the release's and group's genres count.
            m_step = m_artistId.isEmpty() ? Step::Cover : Step::Artist;
            return true;
        }
        case Step::Artist:
            m_artist = *reply;
            m_step = Step::Cover;
            return true;
        case Step::Cover:
            m_cover = frontCover(*reply);
            return false;
        }
        return false;
    }

    // The cover is the last step: whatever goes wrong with it (no cover art,
    // the archive's 404; an error, a reply that is not its listing, no
    // answer), what was fetched before stands, with a note.
    bool completeWithout(int status) override
    {
        // Before the cover step this returns false, so a failed release or artist request fails
        // the whole fetch.
        if (m_step != Step::Cover)
            return false;
        m_coverMissing = true;
        // Only a 404 means the archive has no cover; any other status, including 0 for no answer,
        // counts as a failed request.
        m_coverFailed = status != 404;
        return true;
    }

    std::optional<Failure> failure() const override { return m_failure; }
    Fetched fetched() const override;

private:
    enum class Step { Release, Artist, Cover };
    QString m_id;
    SourceSettings m_settings;
    Step m_step = Step::Release;
    QString m_artistId;
    QJsonObject m_release;
    QJsonObject m_artist;
    QString m_cover;
    bool m_coverMissing = false;
    bool m_coverFailed = false; // the cover step failed, rather than the archive having none
    std::optional<Failure> m_failure;
};

QStringList trackLines(const QJsonObject &release)
{
    const QJsonArray media = release.value(u"media"_s).toArray();
    QStringList lines;
    for (const QJsonValue &m : media) {
        const QJsonObject medium = m.toObject();
        // A medium without a position counts as disc 1. The disc prefix appears only when the
        // release has more than one medium.
        const int disc = medium.value(u"position"_s).toInt(1);
        for (const QJsonValue &t : medium.value(u"tracks"_s).toArray())
            lines.append(trackLine(disc, int(media.size()), t.toObject()));
    }
    return lines;
}

Fetched FetchJob::fetched() const
{
    // Only the first label's name is used.
    const QJsonArray labels = m_release.value(u"label-info"_s).toArray();
    const QJsonObject group = m_release.value(u"release-group"_s).toObject();
    Fetched out;
    out.values = {
        {u"artist"_s, artistCredit(m_release)},
        {u"album"_s, jsonText(m_release, u"title"_s)},
        {u"cover"_s, m_cover},
        {u"tracks"_s, trackLines(m_release).join(u'\n')},
        {u"label"_s, jsonText(labels.first().toObject().value(u"label"_s).toObject(), u"name"_s)},
        {u"year"_s, jsonText(m_release, u"date"_s).left(4)},
        {u"site"_s, officialSite(m_artist)},
        {u"genres"_s, genresOf({m_release.value(u"genres"_s).toArray(), group.value(u"genres"_s).toArray(),
                                m_artist.value(u"genres"_s).toArray()})},
    };
    // Picks the note by the kind of cover failure, telling "none in the archive" apart from "the
    // request failed".
    if (m_coverMissing)
        out.notes.append(!m_coverFailed
                             ? u"O Cover Art Archive não tem a capa deste álbum."_s
                             : u"A capa não veio do Cover Art Archive (o pedido falhou); o resto foi preenchido."_s);
    return out;
}

class MusicBrainzSource : public KeylessSource<SearchJob, FetchJob, parseQuery>
{
public:
    QString id() const override { return u"musicbrainz"_s; }
    QString serviceName() const override { return service; }
    QString baseKey() const override { return u"musicbrainz"_s; }
    QUrl defaultBase() const override { return QUrl(u"https://musicbrainz.org/ws/2"_s); }
    QString imageBaseKey() const override { return u"coverart"_s; }
    QUrl defaultImageBase() const override { return QUrl(u"https://coverartarchive.org"_s); }
    QString queryPrompt() const override { return u"Artista - Álbum, ou endereço ou id do MusicBrainz:"_s; }
    QString queryExample() const override { return u"Milton Nascimento - Clube da Esquina"_s; }
    QString secondColumnCaption() const override { return u"Artista"_s; }

    // The "mbid:" prefix is one that `parseQuery` accepts, so a reference typed back in becomes a
    // direct release lookup.
    QString reference(const Candidate &candidate) const override { return u"mbid:"_s + candidate.id; }

    // The releases come best first: the first whose title is the album
    // typed, unless another artist has an album of that title too.
    int certainMatch(const QString &text, const QList<Candidate> &candidates) const override
    {
        // A lone candidate is taken as certain. For a release-id query, the first candidate is
        // taken, or -1 when there is none.
        if (candidates.size() == 1)
            return 0;
        const Query query = parseQuery(text);
        if (!query.releaseId.isEmpty())
            return candidates.isEmpty() ? -1 : 0;
        // With candidates for "Clube da Esquina" by two different artists the result is -1. With
        // two by the same artist, the first of them is chosen.
        const QString album = comparableTitle(query.album);
        int found = -1;
        for (int i = 0; i < candidates.size(); ++i) {
            const Candidate &c = candidates.at(i);
            if (comparableTitle(c.title) != album)
                continue;
            if (found < 0)
                found = i;
            else if (comparableTitle(candidates.at(found).originalTitle) != comparableTitle(c.originalTitle))
                return -1;
        }
        return found;
    }
};

} // namespace

// For disc 2 of 2, position 3, title "X" and a length of 185000 ms, the line is "2-03. X (3:05)".
QString trackLine(int disc, int discCount, const QJsonObject &track)
{
    // The place on its disc, not the printed number: a vinyl's sides print
    // "A1", "B2", and the post numbers every disc 01, 02...
    int place = track.value(u"position"_s).toInt();
    // Falls back to the printed number only when the position is missing or not above 0. A printed
    // "A1" is not a number, so it reads as 0 and prints "00".
    if (place <= 0)
        place = jsonText(track, u"number"_s).toInt();
    const QString number = QString::number(place).rightJustified(2, u'0');
    QString line = (discCount > 1 ? QString::number(disc) + u'-' : QString()) + number + u". "_s + jsonText(track, u"title"_s);
    const QJsonValue length = track.value(u"length"_s);
    // Only a JSON number above zero adds a length; a null or missing length adds nothing.
    if (length.isDouble() && length.toInteger() > 0)
        line += u" ("_s + mmss(length.toInteger()) + u')';
    return line;
}

Query parseQuery(const QString &typed)
{
    const QString text = typed.simplified();
    // The pattern is anchored only at the start: an optional "mbid:" or any text ending in
    // "musicbrainz.org/release/", then the id, with anything after it ignored. The id is
    // lowercased.
    static const QRegularExpression id(u"^(?:mbid:\\s*|.*musicbrainz\\.org/release/)?("_s + uuidPattern + u")"_s,
                                       QRegularExpression::CaseInsensitiveOption);
    if (const auto m = id.match(text); m.hasMatch())
        return {.artist = {}, .album = {}, .releaseId = m.captured(1).toLower()};
    // The split happens only at " - " after the first character: "Milton Nascimento - Clube da
    // Esquina" splits, while text with no such dash is searched as an album alone.
    const qsizetype dash = text.indexOf(u" - "_s);
    if (dash > 0)
        return {.artist = text.left(dash).trimmed(), .album = text.mid(dash + 3).trimmed(), .releaseId = {}};
    return {.artist = {}, .album = text, .releaseId = {}};
}

QByteArray userAgent()
{
    // The config file is loaded again each time a request is built.
    const IniFile ini = IniFile::load(configFilePath());
    QString contact = ini.value(u"fontes"_s, u"contato"_s).simplified();
    // The service wants a way to reach whoever runs the client: without a
    // member's own, the community's forum.
    if (contact.isEmpty())
        contact = forum::baseAddress.toString();
    // The version macro joins the literal at compile time, and the contact goes inside the
    // parentheses as UTF-8.
    return "RozevuzIdArurora/" ROZEVUZ_VERSION " ( " + contact.toUtf8() + " )";
}

const Source &source()
{
    // One instance for the whole program, built on first use; sessions keep a reference to it.
    static const MusicBrainzSource instance;
    return instance;
}

} // namespace lookup::musicbrainz
