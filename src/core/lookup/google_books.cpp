/*
 * Looks books up on the Google Books volumes service. parseQuery sorts the typed text into a page
 * address or reference, an ISBN, or title and author words. SearchJob turns that query into a
 * request and its JSON reply into candidates, Portuguese editions first. FetchJob asks for one
 * volume and maps its volumeInfo to named values such as title, genre and cover. GoogleBooksSource
 * joins them through KeylessSource, source() hands out its single instance, and a candidate's
 * reference reads back through parseQuery as a volume id.
 */
#include "core/lookup/google_books.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrlQuery>

#include <algorithm>

#include "core/lookup/html_text.h"

namespace lookup::googlebooks {

using namespace Qt::StringLiterals;

namespace {

const QString service = u"Google Books"_s;

// The languages the book tab's list names, by their ISO 639-1 codes.
QString languageName(const QString &code)
{
    static const QList<QPair<QString, QString>> names{
        {u"pt"_s, u"Português"_s}, {u"en"_s, u"Inglês"_s},   {u"es"_s, u"Espanhol"_s},
        {u"it"_s, u"Italiano"_s},  {u"ja"_s, u"Japonês"_s},
    };
    // Only the part before the first hyphen counts, lowercased: "pt-BR" gives "Português"; a code
    // not listed gives empty.
    const QString base = code.section(u'-', 0, 0).toLower();
    for (const auto &[c, name] : names) {
        if (c == base)
            return name;
    }
    return {};
}

// Google Books names its categories after the book trade's subject headings,
// in English: the usual ones, head alone or head and subject.
const QList<QPair<QString, QString>> &genreNames()
{
    // Each English side is matched case-insensitively against a category's head and subject
    // rebuilt as "Head / Subject", or against its head alone; the Portuguese side serves
    // genreInPortuguese's fallback match as well.
    static const QList<QPair<QString, QString>> names{
        {u"Fiction / Romance"_s, u"Romance"_s},
        {u"Fiction / Science Fiction"_s, u"Ficção Científica"_s},
        {u"Fiction / Fantasy"_s, u"Fantasia"_s},
        {u"Fiction / Horror"_s, u"Terror"_s},
        {u"Fiction / Mystery & Detective"_s, u"Policial"_s},
        {u"Fiction / Thrillers"_s, u"Suspense"_s},
        {u"Fiction / Historical"_s, u"Romance Histórico"_s},
        {u"Fiction"_s, u"Ficção"_s},
        {u"Juvenile Fiction"_s, u"Infantil"_s},
        {u"Juvenile Nonfiction"_s, u"Infantil"_s},
        {u"Young Adult Fiction"_s, u"Juvenil"_s},
        {u"Young Adult Nonfiction"_s, u"Juvenil"_s},
        {u"Biography & Autobiography"_s, u"Biografia"_s},
        {u"History"_s, u"História"_s},
        {u"Poetry"_s, u"Poesia"_s},
        {u"Drama"_s, u"Teatro"_s},
        {u"Comics & Graphic Novels"_s, u"Quadrinhos"_s},
        {u"Humor"_s, u"Humor"_s},
        {u"Literary Criticism"_s, u"Crítica Literária"_s},
        {u"Literary Collections"_s, u"Coletânea"_s},
        {u"True Crime"_s, u"Crimes Reais"_s},
        {u"Religion"_s, u"Religião"_s},
        {u"Philosophy"_s, u"Filosofia"_s},
        {u"Psychology"_s, u"Psicologia"_s},
        {u"Self-Help"_s, u"Autoajuda"_s},
        {u"Science"_s, u"Ciências"_s},
        {u"Social Science"_s, u"Ciências Sociais"_s},
        {u"Political Science"_s, u"Política"_s},
        {u"Business & Economics"_s, u"Negócios e Economia"_s},
        {u"Computers"_s, u"Informática"_s},
        {u"Mathematics"_s, u"Matemática"_s},
        {u"Medical"_s, u"Medicina"_s},
        {u"Health & Fitness"_s, u"Saúde"_s},
        {u"Cooking"_s, u"Culinária"_s},
        {u"Travel"_s, u"Viagem"_s},
        {u"Art"_s, u"Arte"_s},
        {u"Music"_s, u"Música"_s},
        {u"Education"_s, u"Educação"_s},
        {u"Law"_s, u"Direito"_s},
        {u"Language Arts & Disciplines"_s, u"Linguística"_s},
        {u"Foreign Language Study"_s, u"Idiomas"_s},
        {u"Sports & Recreation"_s, u"Esportes"_s},
        {u"Technology & Engineering"_s, u"Tecnologia"_s},
        {u"Body, Mind & Spirit"_s, u"Espiritualidade"_s},
        {u"Family & Relationships"_s, u"Família e Relacionamentos"_s},
        {u"Nature"_s, u"Natureza"_s},
        {u"Photography"_s, u"Fotografia"_s},
        {u"Architecture"_s, u"Arquitetura"_s},
        {u"Reference"_s, u"Referência"_s},
    };
    return names;
}

bool isPortuguese(const QString &code)
{
    // "PT-br" counts as Portuguese; an empty code does not.
    return code.section(u'-', 0, 0).compare(u"pt"_s, Qt::CaseInsensitive) == 0;
}

Request request(const SourceSettings &settings, const QString &path, const QUrlQuery &query = {})
{
    QUrl url = settings.base;
    // The path is appended to the base's own, so a base ending in /books/v1 gives
    // /books/v1/volumes.
    url.setPath(url.path() + path);
    url.setQuery(query);
    return {.url = url, .headers = {{"Accept", "application/json"}}};
}

QStringList strings(const QJsonArray &array)
{
    QStringList out;
    for (const QJsonValue &v : array) {
        // A value that is not a string reads as empty and, like a blank one, is dropped.
        const QString s = v.toString().trimmed();
        if (!s.isEmpty())
            out.append(s);
    }
    return out;
}

// Google hands its images out over http; the forum's pages are https. Only
// Google's own addresses are rewritten: a mirror or a local server named in
// [fontes] serves what its own address says.
QString secure(QString address)
{
    const QUrl url(address);
    if (url.scheme() == u"http" && url.host().startsWith(u"books.google."_s))
        address.replace(0, 4, u"https"_s);
    return address;
}

QString fullTitle(const QJsonObject &info)
{
    const QString title = jsonText(info, u"title"_s);
    const QString subtitle = jsonText(info, u"subtitle"_s);
    // "Title: Subtitle" when there is a subtitle, the title alone otherwise.
    return subtitle.isEmpty() ? title : title + u": "_s + subtitle;
}

Candidate candidateOf(const QJsonObject &volume)
{
    const QJsonObject info = volume.value(u"volumeInfo"_s).toObject();
    const QJsonObject images = info.value(u"imageLinks"_s).toObject();
    // The authors go into originalTitle, the column this source captions "Autor"; the year is the
    // date's first four characters, so "1899-01-01" gives "1899".
    return {
        .id = jsonText(volume, u"id"_s),
        .title = fullTitle(info),
        .originalTitle = strings(info.value(u"authors"_s).toArray()).join(u", "_s),
        .year = jsonText(info, u"publishedDate"_s).left(4),
        .thumbnail = QUrl(secure(jsonText(images, u"smallThumbnail"_s))),
    };
}

// The largest cover the volume names.
QString largestCover(const QJsonObject &images)
{
    // Largest first, so the first size present wins; empty when the volume names none.
    for (const QString &size : {u"extraLarge"_s, u"large"_s, u"medium"_s, u"small"_s, u"thumbnail"_s,
                                u"smallThumbnail"_s}) {
        const QString address = jsonText(images, size);
        if (!address.isEmpty())
            return secure(address);
    }
    return {};
}

QString isbnQuery(const Query &query)
{
    return u"isbn:"_s + query.id;
}

QString wordsQuery(const Query &query)
{
    // "Dom Casmurro / Machado de Assis" gives intitle:Dom Casmurro inauthor:Machado de Assis.
    QString q = u"intitle:"_s + query.title;
    if (!query.author.isEmpty())
        q += u" inauthor:"_s + query.author;
    return q;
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

    // A volume id asks for that volume alone; an ISBN or words go to the search, limited to 20
    // printed books.
    Request next() override
    {
        if (m_query.kind == Query::Kind::VolumeId)
            return request(m_settings, u"/volumes/"_s + m_query.id);
        const QString q = m_query.kind == Query::Kind::Isbn ? isbnQuery(m_query) : wordsQuery(m_query);
        return request(m_settings, u"/volumes"_s,
                       QUrlQuery{{u"q"_s, q}, {u"printType"_s, u"books"_s}, {u"maxResults"_s, u"20"_s}});
    }

    bool take(const QByteArray &body) override
    {
        const std::optional<QJsonObject> reply = jsonObjectOf(body);
        // A body that is not a JSON object is a bad reply of the service, and no candidates are
        // kept.
        if (!reply) {
            m_failure = badReplyOf(service);
            return false;
        }
        // The reply to /volumes/<id> is the volume itself, not a list, so it gives exactly one
        // candidate.
        if (m_query.kind == Query::Kind::VolumeId) {
            m_candidates = {candidateOf(*reply)};
            return false;
        }
        QList<std::pair<Candidate, bool>> found;
        // A reply without items gives no candidates.
        for (const QJsonValue &item : reply->value(u"items"_s).toArray()) {
            const QJsonObject volume = item.toObject();
            const QString language = jsonText(volume.value(u"volumeInfo"_s).toObject(), u"language"_s);
            found.append({candidateOf(volume), isPortuguese(language)});
        }
        // Editions in Portuguese first, each group in Google's order.
        std::stable_partition(found.begin(), found.end(), [](const auto &f) { return f.second; });
        for (const auto &[candidate, portuguese] : found)
            m_candidates.append(candidate);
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

} // namespace

// Works on the first two levels only: "Fiction / Science Fiction / General" tries "Fiction /
// Science Fiction" and finds Ficção Científica, while "Fiction / Literary" misses its subject and
// falls back to the head, Ficção.
QString genreInPortuguese(const QString &category)
{
    const QStringList levels = category.split(u'/', Qt::SkipEmptyParts);
    if (levels.isEmpty())
        return {};
    const QString head = levels.first().trimmed();
    // Rebuilt with " / ", so "Fiction/Horror" still matches the listed "Fiction / Horror".
    const QString subject = levels.size() > 1 ? head + u" / "_s + levels.at(1).trimmed() : QString();
    for (const QString &wanted : {subject, head}) {
        for (const auto &[english, portuguese] : genreNames()) {
            // A one-level category leaves the subject empty, and the empty string is skipped here.
            if (!wanted.isEmpty() && wanted.compare(english, Qt::CaseInsensitive) == 0)
                return portuguese;
        }
    }
    // A category an edition already gives in Portuguese ("Ficção", "romance").
    for (const auto &[english, portuguese] : genreNames()) {
        // Compared through comparableTitle on both sides, against the Portuguese names of the
        // table.
        if (comparableTitle(head) == comparableTitle(portuguese))
            return portuguese;
    }
    return {};
}

namespace {

Fetched valuesOf(const QJsonObject &volume)
{
    const QJsonObject info = volume.value(u"volumeInfo"_s).toObject();
    const QStringList categories = strings(info.value(u"categories"_s).toArray());
    const QString pages = jsonText(info, u"pageCount"_s);
    Fetched out;
    // Only the first category sets the genre, a page count of "0" is left empty, the description
    // passes through html::plainText, and the language is named only for the codes languageName
    // lists.
    out.values = {
        {u"title"_s, fullTitle(info)},
        {u"authors"_s, strings(info.value(u"authors"_s).toArray()).join(u", "_s)},
        {u"publisher"_s, jsonText(info, u"publisher"_s)},
        {u"year"_s, jsonText(info, u"publishedDate"_s).left(4)},
        {u"synopsis"_s, html::plainText(jsonText(info, u"description"_s))},
        {u"genre"_s, categories.isEmpty() ? QString() : genreInPortuguese(categories.first())},
        {u"pages"_s, pages == u"0" ? QString() : pages},
        {u"cover"_s, largestCover(info.value(u"imageLinks"_s).toObject())},
        {u"language"_s, languageName(jsonText(info, u"language"_s))},
    };
    return out;
}

// Fetches one candidate by its volume id and keeps the whole volume; the named values are built
// from it only when fetched() is called.
class FetchJob : public Job
{
public:
    FetchJob(const Candidate &candidate, const SourceSettings &settings)
        : m_id(candidate.id)
        , m_settings(settings)
    {
    }

    Request next() override { return request(m_settings, u"/volumes/"_s + m_id); }

    bool take(const QByteArray &body) override
    {
        const std::optional<QJsonObject> reply = jsonObjectOf(body);
        // A reply without volumeInfo counts as bad, so an error object is never kept as the
        // volume.
        if (!reply || !reply->contains(u"volumeInfo"_s))
            m_failure = badReplyOf(service);
        else
            m_volume = *reply;
        return false;
    }

    std::optional<Failure> failure() const override { return m_failure; }
    Fetched fetched() const override { return valuesOf(m_volume); }

private:
    QString m_id;
    SourceSettings m_settings;
    QJsonObject m_volume;
    std::optional<Failure> m_failure;
};

// Plugs the two jobs and parseQuery into KeylessSource; the rest gives the service's names, its
// default base and the captions shown for this source.
class GoogleBooksSource : public KeylessSource<SearchJob, FetchJob, parseQuery>
{
public:
    QString id() const override { return u"googlebooks"_s; }
    QString serviceName() const override { return service; }
    QString baseKey() const override { return u"googlebooks"_s; }
    QUrl defaultBase() const override { return QUrl(u"https://www.googleapis.com/books/v1"_s); }
    QString queryPrompt() const override { return u"Título (e \" / autor\"), ISBN ou endereço do Google Books:"_s; }
    QString queryExample() const override { return u"Dom Casmurro / Machado de Assis"_s; }
    QString secondColumnCaption() const override { return u"Autor"_s; }

    // parseQuery reads "googlebooks:<id>" back as a volume-id query.
    QString reference(const Candidate &candidate) const override { return u"googlebooks:"_s + candidate.id; }

    // One result, or the one whose title is the one typed when no other
    // is; an ISBN names one book, the first of its editions.
    int certainMatch(const QString &text, const QList<Candidate> &candidates) const override
    {
        const Query query = parseQuery(text);
        // A volume id is treated like an ISBN here: any result at all makes the first one certain.
        if (candidates.size() == 1 || (query.kind != Query::Kind::Words && !candidates.isEmpty()))
            return 0;
        return onlyTitleMatch(query.title, candidates);
    }
};

} // namespace

// Tries, in order, a Google Books page address, a "googlebooks:" reference, an ISBN, then "title /
// author", and otherwise takes the whole text as a title.
Query parseQuery(const QString &typed)
{
    // simplified() collapses runs of spaces, so "a  /  b" still splits on " / ".
    const QString text = typed.simplified();
    // Unanchored, so an address matches with or without its scheme; the id is read from either
    // ?id= or &id=.
    static const QRegularExpression address(u"books\\.google\\.[a-z.]+/books.*[?&]id=([A-Za-z0-9_-]+)"_s);
    static const QRegularExpression volumeId(u"^googlebooks:\\s*([A-Za-z0-9_-]+)$"_s,
                                             QRegularExpression::CaseInsensitiveOption);
    if (const auto m = address.match(text); m.hasMatch())
        return Query{.kind = Query::Kind::VolumeId, .id = m.captured(1)};
    if (const auto m = volumeId.match(text); m.hasMatch())
        return Query{.kind = Query::Kind::VolumeId, .id = m.captured(1)};
    // Strips isbn, isbn-10 or isbn-13, an optional colon and spaces from the front, on a copy
    // only: the title and author below still come from the text.
    static const QRegularExpression isbnPrefix(u"^isbn(?:-1[03])?:?\\s*"_s, QRegularExpression::CaseInsensitiveOption);
    QString digits = text;
    digits.remove(isbnPrefix).remove(u'-').remove(u' ');
    static const QRegularExpression isbn(u"^(?:\\d{9}[\\dXx]|\\d{13})$"_s);
    // "isbn: 85-7232-144-X" becomes "857232144X": nine digits and an X make a 10-character ISBN,
    // and a lowercase x is uppercased.
    if (isbn.match(digits).hasMatch())
        return Query{.kind = Query::Kind::Isbn, .id = digits.toUpper()};
    const qsizetype slash = text.indexOf(u" / "_s);
    // mid(slash + 3) skips the separator: "Dom Casmurro / Machado de Assis" gives title Dom
    // Casmurro and author Machado de Assis.
    if (slash > 0)
        return Query{.title = text.left(slash).trimmed(), .author = text.mid(slash + 3).trimmed()};
    return Query{.title = text};
}

const Source &source()
{
    // Built on the first call and shared by every caller after that.
    static const GoogleBooksSource instance;
    return instance;
}

} // namespace lookup::googlebooks
