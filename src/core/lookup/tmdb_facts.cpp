/*
 * Turns the movie database's JSON replies into the named values and notes of a Fetched, one
 * function per tab: movieValues reads only the details reply, while seriesValues also reads an
 * optional season reply and prefers its poster, synopsis and air date. Small readers (str,
 * objects, names) take strings and object lists from the JSON, section helpers format the poster,
 * synopsis, cast, credits memo and trailer, and addValue drops any that come out empty. The notes
 * list of the Fetched is shared: synopsisOf and addTrailer append to it as the values are built,
 * so their order follows the order of calls.
 */
#include "core/lookup/tmdb_facts.h"

#include <QDate>
#include <QHash>
#include <QJsonArray>

#include <algorithm>

namespace lookup::tmdb {

using namespace Qt::StringLiterals;

namespace {

// Numbers come back as integer text, so an id of 598 reads "598". Any other non-string value,
// including a missing key, null or an object, reads as empty, and strings are trimmed.
QString str(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (value.isDouble())
        return QString::number(value.toInteger());
    return value.toString().trimmed();
}

// A value that is not an array gives an empty list, and items that are not objects become empty
// objects, which str() then reads as empty.
QList<QJsonObject> objects(const QJsonValue &array)
{
    QList<QJsonObject> out;
    for (const QJsonValue &item : array.toArray())
        out.append(item.toObject());
    return out;
}

// "name" of each object, joined: "Drama, Crime".
QString names(const QList<QJsonObject> &list, qsizetype most = 5)
{
    // Empty and repeated names are skipped and at most `most` are kept, so [Drama, Crime, Drama]
    // gives "Drama, Crime". The loop runs to the end but adds nothing once the cap is reached.
    QStringList out;
    for (const QJsonObject &item : list) {
        const QString name = str(item, u"name"_s);
        if (!name.isEmpty() && !out.contains(name) && out.size() < most)
            out.append(name);
    }
    return out.join(u", "_s);
}

QString brazilianDate(const QString &isoDate)
{
    // Only the first ten characters are parsed, so "2002-08-30T00:00:00.000Z" becomes
    // "30/08/2002"; an empty or unparsable date gives an empty string.
    const QDate date = QDate::fromString(isoDate.left(10), Qt::ISODate);
    return date.isValid() ? date.toString(u"dd/MM/yyyy"_s) : QString();
}

QString posterAddress(const QUrl &imageBase, const QString &path)
{
    if (path.isEmpty())
        return {};
    // The size segment and the poster path are appended to whatever path the base already has: a
    // base path "/t/p" and "/abc.jpg" give "/t/p/w500/abc.jpg".
    QUrl url = imageBase;
    url.setPath(url.path() + u"/w500"_s + path);
    return url.toString();
}

// The Portuguese poster the most voted for, else the one the reply names
// (which TMDB already picks for the language asked).
QString posterPath(const QJsonObject &reply)
{
    QList<QJsonObject> portuguese;
    // Only posters tagged "pt" that have a file path are candidates.
    for (const QJsonObject &poster : objects(reply.value(u"images"_s).toObject().value(u"posters"_s))) {
        if (str(poster, u"iso_639_1"_s) == u"pt" && !str(poster, u"file_path"_s).isEmpty())
            portuguese.append(poster);
    }
    // Highest vote_average first; stable_sort keeps the reply's order among equal votes, so the
    // first of several tied posters wins.
    std::stable_sort(portuguese.begin(), portuguese.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value(u"vote_average"_s).toDouble() > b.value(u"vote_average"_s).toDouble();
    });
    if (!portuguese.isEmpty())
        return str(portuguese.first(), u"file_path"_s);
    return str(reply, u"poster_path"_s);
}

// The English overview among the reply's translations, for when there is no
// Portuguese one.
QString englishOverview(const QJsonObject &reply)
{
    // The first "en" translation with a non-empty overview wins; a translation with an empty
    // overview is passed over, not returned.
    const QList<QJsonObject> translations =
        objects(reply.value(u"translations"_s).toObject().value(u"translations"_s));
    for (const QJsonObject &translation : translations) {
        if (str(translation, u"iso_639_1"_s) == u"en") {
            const QString overview = str(translation.value(u"data"_s).toObject(), u"overview"_s);
            if (!overview.isEmpty())
                return overview;
        }
    }
    return {};
}

const QString englishSynopsisNote =
    u"O TMDB não tem sinopse em português: a sinopse veio em inglês."_s;

// The overview in Portuguese, else in English with a note; empty when neither.
QString synopsisOf(const QJsonObject &reply, QStringList &notes)
{
    const QString portuguese = str(reply, u"overview"_s);
    if (!portuguese.isEmpty())
        return portuguese;
    const QString english = englishOverview(reply);
    // The note is added once, even when seriesValues calls this for both the season and the
    // series.
    if (!english.isEmpty() && !notes.contains(englishSynopsisNote))
        notes.append(englishSynopsisNote);
    return english;
}

// "Ator (Personagem)", the first ten by their billing.
QString castOf(const QJsonObject &details)
{
    QList<QJsonObject> cast = objects(details.value(u"credits"_s).toObject().value(u"cast"_s));
    // Ascending billing order, stable among equal values; a member without "order" reads 0 and
    // sorts to the front.
    std::stable_sort(cast.begin(), cast.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value(u"order"_s).toInt() < b.value(u"order"_s).toInt();
    });
    QStringList lines;
    for (const QJsonObject &member : cast) {
        // Only lines actually added count toward the ten, so members with empty names do not use
        // up places.
        if (lines.size() == 10)
            break;
        const QString name = str(member, u"name"_s);
        const QString character = str(member, u"character"_s);
        if (!name.isEmpty())
            lines.append(character.isEmpty() ? name : name + u" ("_s + character + u')');
    }
    return lines.join(u'\n');
}

// The crew members with one of `jobs`, in the reply's order.
QString crewWith(const QJsonObject &details, const QStringList &jobs)
{
    QList<QJsonObject> found;
    for (const QJsonObject &member : objects(details.value(u"credits"_s).toObject().value(u"crew"_s))) {
        // Jobs must match exactly. names() then drops repeats and keeps five, so a person credited
        // both as Screenplay and Writer appears once.
        if (jobs.contains(str(member, u"job"_s)))
            found.append(member);
    }
    return names(found);
}

// The official trailer on YouTube: Portuguese first, else English; an
// official one before the others of its language.
QString trailerOf(const QJsonObject &details)
{
    const QList<QJsonObject> videos = objects(details.value(u"videos"_s).toObject().value(u"results"_s));
    // "pt" is searched fully before "en" is tried, so an unofficial Portuguese trailer still beats
    // an official English one.
    for (const QString &wanted : {u"pt"_s, u"en"_s}) {
        const QJsonObject *best = nullptr;
        for (const QJsonObject &video : videos) {
            if (str(video, u"site"_s) != u"YouTube" || str(video, u"type"_s) != u"Trailer"
                || str(video, u"iso_639_1"_s) != wanted || str(video, u"key"_s).isEmpty())
                continue;
            // The first matching video is taken, and it is replaced only by an official one while
            // the current pick is not official, so the result is the first official trailer, else
            // the first trailer.
            if (!best || (video.value(u"official"_s).toBool() && !best->value(u"official"_s).toBool()))
                best = &video;
        }
        if (best)
            return u"[youtube]"_s + str(*best, u"key"_s) + u"[/youtube]"_s;
    }
    return {};
}

// The release in Brazilian cinemas, else the first one in Brazil of any kind.
QString brazilianRelease(const QJsonObject &details)
{
    // The first "BR" entry that has any dates decides the result; later "BR" entries are read only
    // when it has none.
    const QList<QJsonObject> countries = objects(details.value(u"release_dates"_s).toObject().value(u"results"_s));
    for (const QJsonObject &country : countries) {
        if (str(country, u"iso_3166_1"_s) != u"BR")
            continue;
        QList<QJsonObject> dates = objects(country.value(u"release_dates"_s));
        // Dates of type 3 come first, then the rest; within each group ISO date strings compare in
        // calendar order, so the earliest date of the preferred group ends up first.
        std::stable_sort(dates.begin(), dates.end(), [](const QJsonObject &a, const QJsonObject &b) {
            const bool aTheatrical = a.value(u"type"_s).toInt() == 3;
            const bool bTheatrical = b.value(u"type"_s).toInt() == 3;
            if (aTheatrical != bTheatrical)
                return aTheatrical;
            return str(a, u"release_date"_s) < str(b, u"release_date"_s);
        });
        if (!dates.isEmpty())
            return brazilianDate(str(dates.first(), u"release_date"_s));
    }
    return {};
}

QString countriesOf(const QJsonObject &details)
{
    // The ISO code picks the Portuguese name and the reply's own name is the fallback. Only when
    // there are no production countries is origin_country used, where each code is also its own
    // fallback.
    QStringList out;
    for (const QJsonObject &country : objects(details.value(u"production_countries"_s)))
        out.append(countryName(str(country, u"iso_3166_1"_s), str(country, u"name"_s)));
    if (out.isEmpty()) {
        for (const QJsonValue &code : details.value(u"origin_country"_s).toArray())
            out.append(countryName(code.toString(), code.toString()));
    }
    // Repeats are removed after mapping to names, so two entries that map to the same name appear
    // once.
    out.removeDuplicates();
    return out.join(u", "_s);
}

QString imdbAddress(const QString &imdbId)
{
    return imdbId.isEmpty() ? QString() : u"https://www.imdb.com/title/"_s + imdbId + u'/';
}

// The credits memo: one "Label: value" line each where there is a value.
class Credits
{
public:
    // An empty value adds no line at all, so the memo never shows a label with nothing after it.
    void add(const QString &label, const QString &value)
    {
        if (!value.isEmpty())
            m_lines.append(label + u": "_s + value);
    }
    QString text() const { return m_lines.join(u'\n'); }

private:
    QStringList m_lines;
};

QString movieCredits(const QJsonObject &details)
{
    Credits credits;
    credits.add(u"Direção"_s, crewWith(details, {u"Director"_s}));
    credits.add(u"Roteiro"_s, crewWith(details, {u"Screenplay"_s, u"Writer"_s}));
    credits.add(u"Gênero"_s, names(objects(details.value(u"genres"_s))));
    credits.add(u"País de Origem"_s, countriesOf(details));
    // The year is the first four characters of the ISO date: "2002-08-30" gives "2002".
    credits.add(u"Ano de Lançamento"_s, str(details, u"release_date"_s).left(4));
    const int runtime = details.value(u"runtime"_s).toInt();
    // A missing, zero or negative runtime leaves the line out.
    credits.add(u"Duração"_s, runtime > 0 ? QString::number(runtime) + u" min"_s : QString());
    credits.add(u"Estreia no Brasil"_s, brazilianRelease(details));
    credits.add(u"IMDb"_s, imdbAddress(str(details, u"imdb_id"_s)));
    return credits.text();
}

QString seriesCredits(const QJsonObject &details, const QJsonObject &season)
{
    Credits credits;
    // The original title is listed only when it differs from the shown name.
    if (str(details, u"original_name"_s) != str(details, u"name"_s))
        credits.add(u"Título Original"_s, str(details, u"original_name"_s));
    credits.add(u"Criação"_s, names(objects(details.value(u"created_by"_s))));
    credits.add(u"Emissora"_s, names(objects(details.value(u"networks"_s))));
    credits.add(u"Gênero"_s, names(objects(details.value(u"genres"_s))));
    credits.add(u"País de Origem"_s, countriesOf(details));
    // The season's air date is preferred over the series' first air date, so a season 3 post shows
    // that season's year.
    const QString firstAired = str(season, u"air_date"_s).isEmpty() ? str(details, u"first_air_date"_s)
                                                                    : str(season, u"air_date"_s);
    credits.add(u"Ano de Lançamento"_s, firstAired.left(4));
    const QJsonArray runtimes = details.value(u"episode_run_time"_s).toArray();
    // Only the first listed episode runtime is used; an empty list leaves the line out.
    const int runtime = runtimes.isEmpty() ? 0 : runtimes.first().toInt();
    credits.add(u"Duração"_s, runtime > 0 ? QString::number(runtime) + u" min por episódio"_s : QString());
    const int seasons = details.value(u"number_of_seasons"_s).toInt();
    credits.add(u"Temporadas"_s, seasons > 0 ? QString::number(seasons) : QString());
    credits.add(u"IMDb"_s, imdbAddress(str(details.value(u"external_ids"_s).toObject(), u"imdb_id"_s)));
    return credits.text();
}

QString seasonLabel(const Options &options)
{
    // Season 2, episode 5 gives "2ª Temporada, Episódio 5"; an episode without a season (season 0
    // or less) gives an empty label.
    if (options.season <= 0)
        return {};
    QString label = QString::number(options.season) + u"ª Temporada"_s;
    if (options.episode > 0)
        label += u", Episódio "_s + QString::number(options.episode);
    return label;
}

void addValue(Fetched &fetched, const QString &name, const QString &text)
{
    // Empty text adds no value, so a Fetched holds only names with something to show.
    if (!text.isEmpty())
        fetched.values.append({name, text});
}

void addTrailer(Fetched &fetched, const QJsonObject &details)
{
    const QString trailer = trailerOf(details);
    // The note goes in before addValue, which then skips the empty trailer.
    if (trailer.isEmpty())
        fetched.notes.append(u"O TMDB não tem trailer no YouTube: o trailer fica como está."_s);
    addValue(fetched, u"trailer"_s, trailer);
}

} // namespace

Fetched movieValues(const Facts &facts)
{
    const QJsonObject &details = facts.details;
    Fetched fetched;
    const QString title = str(details, u"title"_s);
    const QString original = str(details, u"original_title"_s);
    // Values are added in this order; synopsisOf runs before addTrailer, so the English synopsis
    // note always precedes the trailer note.
    addValue(fetched, u"title"_s, title);
    // Also when it is the title (a Brazilian film): the post puts it in
    // brackets after the title, and an empty one reads "()".
    addValue(fetched, u"original_title"_s, original);
    // An empty poster path makes posterAddress() return empty, and then no poster value is added.
    addValue(fetched, u"poster"_s, posterAddress(facts.imageBase, posterPath(details)));
    addValue(fetched, u"synopsis"_s, synopsisOf(details, fetched.notes));
    addValue(fetched, u"cast"_s, castOf(details));
    addValue(fetched, u"credits"_s, movieCredits(details));
    addTrailer(fetched, details);
    return fetched;
}

Fetched seriesValues(const Facts &facts)
{
    const QJsonObject &details = facts.details;
    Fetched fetched;
    addValue(fetched, u"title"_s, str(details, u"name"_s));
    addValue(fetched, u"season"_s, seasonLabel(facts.options));
    // The season's own poster and synopsis where it has them.
    QString poster = facts.season.isEmpty() ? QString() : posterPath(facts.season);
    addValue(fetched, u"poster"_s, posterAddress(facts.imageBase, poster.isEmpty() ? posterPath(details) : poster));
    // A season with only an English overview keeps that English text; the series overview is read
    // only when the season yields nothing in either language.
    QString synopsis = facts.season.isEmpty() ? QString() : synopsisOf(facts.season, fetched.notes);
    if (synopsis.isEmpty())
        synopsis = synopsisOf(details, fetched.notes);
    addValue(fetched, u"synopsis"_s, synopsis);
    addValue(fetched, u"cast"_s, castOf(details));
    // The season object is passed even when empty; seriesCredits then falls back to the series'
    // first air date.
    addValue(fetched, u"credits"_s, seriesCredits(details, facts.season));
    addTrailer(fetched, details);
    return fetched;
}

QString countryName(const QString &code, const QString &fallback)
{
    // The table is built once, on the first call. The code is upper-cased, so "br" gives "Brasil";
    // a code not in the table, or an empty one, gives `fallback`.
    static const QHash<QString, QString> portuguese = {
        {u"AR"_s, u"Argentina"_s}, {u"AT"_s, u"Áustria"_s}, {u"AU"_s, u"Austrália"_s},
        {u"BE"_s, u"Bélgica"_s}, {u"BR"_s, u"Brasil"_s}, {u"CA"_s, u"Canadá"_s},
        {u"CH"_s, u"Suíça"_s}, {u"CL"_s, u"Chile"_s}, {u"CN"_s, u"China"_s},
        {u"CO"_s, u"Colômbia"_s}, {u"CZ"_s, u"Tchéquia"_s}, {u"DE"_s, u"Alemanha"_s},
        {u"DK"_s, u"Dinamarca"_s}, {u"ES"_s, u"Espanha"_s}, {u"FI"_s, u"Finlândia"_s},
        {u"FR"_s, u"França"_s}, {u"GB"_s, u"Reino Unido"_s}, {u"GR"_s, u"Grécia"_s},
        {u"HK"_s, u"Hong Kong"_s}, {u"HU"_s, u"Hungria"_s}, {u"IE"_s, u"Irlanda"_s},
        {u"IL"_s, u"Israel"_s}, {u"IN"_s, u"Índia"_s}, {u"IR"_s, u"Irã"_s},
        {u"IS"_s, u"Islândia"_s}, {u"IT"_s, u"Itália"_s}, {u"JP"_s, u"Japão"_s},
        {u"KR"_s, u"Coreia do Sul"_s}, {u"MX"_s, u"México"_s}, {u"NL"_s, u"Países Baixos"_s},
        {u"NO"_s, u"Noruega"_s}, {u"NZ"_s, u"Nova Zelândia"_s}, {u"PE"_s, u"Peru"_s},
        {u"PL"_s, u"Polônia"_s}, {u"PT"_s, u"Portugal"_s}, {u"RU"_s, u"Rússia"_s},
        {u"SE"_s, u"Suécia"_s}, {u"TH"_s, u"Tailândia"_s}, {u"TR"_s, u"Turquia"_s},
        {u"TW"_s, u"Taiwan"_s}, {u"US"_s, u"Estados Unidos"_s}, {u"UY"_s, u"Uruguai"_s},
        {u"ZA"_s, u"África do Sul"_s},
    };
    return portuguese.value(code.toUpper(), fallback);
}

} // namespace lookup::tmdb
