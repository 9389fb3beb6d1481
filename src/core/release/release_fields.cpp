/*
 * Turns the ReleaseFacts read from a release's files into field values for a tab's form, plus a
 * cover picture and a query for the tab's lookup. releaseKindOf maps the tab's sheet name to a
 * kind, and releaseFieldValues then calls that kind's add function. Each add function feeds a
 * Values collector, where the first non-empty value given for a field wins. For that reason the
 * most trusted sources (streams, tags, document metadata) are added before values parsed from the
 * release name, and the NFO text comes last as an offer-only memo. Values returns the result in
 * the tab's own field order.
 */
#include "core/release/release_fields.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include "core/release/album_reader.h"
#include "core/release/release_items.h"
#include "core/tabs/tabs.h"

using namespace Qt::StringLiterals;

namespace release {

namespace {

// These lists are matched against file suffixes without regard to case by filesWithExtension.
const QStringList videoExtensions = {u"avi"_s, u"mkv"_s, u"mp4"_s, u"m4v"_s, u"mpg"_s, u"mpeg"_s, u"wmv"_s,
                                     u"mov"_s, u"rmvb"_s, u"rm"_s, u"ts"_s, u"m2ts"_s, u"vob"_s, u"ogm"_s,
                                     u"flv"_s, u"webm"_s, u"divx"_s};
const QStringList discImageExtensions = {u"iso"_s, u"bin"_s, u"nrg"_s, u"mdf"_s, u"img"_s};
const QStringList installerExtensions = {u"exe"_s, u"msi"_s};
const QStringList bookExtensions = {u"pdf"_s, u"epub"_s, u"mobi"_s, u"cbz"_s, u"cbr"_s, u"djvu"_s};

// Fills the list in the tab's own order, leaving out fields the tab lacks.
class Values
{
public:
    // Only a reference to the tab is held, so the TabDef must outlive the Values object.
    explicit Values(const TabDef &tab) : m_tab(tab) {}

    // The first value given for a field is the one it takes.
    void add(const QString &field, const QString &value, bool offerOnly = false)
    {
        // An empty value never claims a field, so a later source can still fill it. A field the
        // tab does not define is dropped silently.
        if (value.isEmpty() || !m_tab.field(field))
            return;
        for (const FieldValue &given : m_values) {
            if (given.field == field)
                return;
        }
        m_values.append({field, value, offerOnly});
    }

    // These are the choices of a list field, or an empty list when the tab lacks the field. The
    // item-mapping helpers use them to pick a valid entry.
    QStringList items(const QString &field) const
    {
        const FieldDef *def = m_tab.field(field);
        return def ? def->items : QStringList();
    }

    // The result follows the order of tab.fields, not the order in which values were added. Each
    // field holds at most one value, so nothing is repeated.
    QList<FieldValue> inTabOrder() const
    {
        QList<FieldValue> ordered;
        for (const FieldDef &def : m_tab.fields) {
            for (const FieldValue &value : m_values) {
                if (value.field == def.name)
                    ordered.append(value);
            }
        }
        return ordered;
    }

private:
    const TabDef &m_tab;
    QList<FieldValue> m_values;
};

qint64 totalSize(const QList<ReleaseFile> &files)
{
    qint64 total = 0;
    for (const ReleaseFile &file : files)
        total += file.size;
    return total;
}

QString yearText(int year)
{
    // A year of zero or below gives empty text, which Values then ignores.
    return year > 0 ? QString::number(year) : QString();
}

// "Artista - Álbum": the part before the first spaced dash, and the rest.
QPair<QString, QString> splitAtDash(const QString &title)
{
    // Only the first spaced dash splits the title, so "A - B - C" gives ("A", "B - C"). A dash
    // without spaces does not split it.
    const qsizetype dash = title.indexOf(u" - "_s);
    if (dash < 0)
        return {title, QString()};
    return {title.left(dash), title.mid(dash + 3)};
}

// The audio language item: one language its item, Portuguese and English
// together "Português / Inglês", anything else "Outro"; empty when no stream
// is tagged.
QString languageItem(const QList<StreamFacts> &streams, const QStringList &items)
{
    static const QHash<QString, QString> names = {
        {u"pt"_s, u"Português"_s}, {u"por"_s, u"Português"_s}, {u"en"_s, u"Inglês"_s},  {u"eng"_s, u"Inglês"_s},
        {u"es"_s, u"Espanhol"_s},  {u"spa"_s, u"Espanhol"_s},  {u"it"_s, u"Italiano"_s}, {u"ita"_s, u"Italiano"_s},
        {u"ja"_s, u"Japonês"_s},   {u"jpn"_s, u"Japonês"_s},
    };
    QStringList languages;
    bool unnamed = false;
    for (const StreamFacts &stream : streams) {
        // A tag like "pt-BR" is cut at the hyphen and lowercased to "pt". Streams that are
        // untagged, tagged "und", or not audio are skipped.
        const QString code = stream.language.section(u'-', 0, 0).toLower();
        if (stream.kind != StreamFacts::Kind::Audio || code.isEmpty() || code == u"und"_s)
            continue;
        const QString name = names.value(code);
        // Any tagged code missing from the table, such as "fre", forces the answer to "Outro",
        // whatever else was found.
        unnamed = unnamed || name.isEmpty();
        if (!name.isEmpty() && !languages.contains(name))
            languages.append(name);
    }
    if (languages.isEmpty() && !unnamed)
        return {};
    QString wanted = u"Outro"_s;
    // Examples: "por" with "eng" gives "Português / Inglês". Two Portuguese tracks give
    // "Português". Portuguese with Spanish gives "Outro".
    if (!unnamed && languages.size() == 1)
        wanted = languages.first();
    else if (!unnamed && languages.size() == 2 && languages.contains(u"Português"_s) && languages.contains(u"Inglês"_s))
        wanted = u"Português / Inglês"_s;
    // The chosen item is used only if the list offers it. Otherwise "Outro" is used if offered,
    // and else nothing.
    return items.contains(wanted) ? wanted : (items.contains(u"Outro"_s) ? u"Outro"_s : QString());
}

// About 4:3 "Tela Cheia (4x3)", about 16:9 "WideScreen (16x9)", else "Outra".
QString screenItem(double aspect)
{
    if (aspect <= 0)
        return {};
    // The bounds are exclusive. A 4:3 ratio (1.333) is full screen, 16:9 (1.778) is widescreen,
    // and 2.35 falls to "Outra".
    if (aspect > 1.25 && aspect < 1.42)
        return u"Tela Cheia (4x3)"_s;
    if (aspect > 1.70 && aspect < 1.86)
        return u"WideScreen (16x9)"_s;
    return u"Outra"_s;
}

// The pointer points into `streams` and is valid only while that list lives unchanged.
const StreamFacts *firstStream(const QList<StreamFacts> &streams, StreamFacts::Kind kind)
{
    for (const StreamFacts &stream : streams) {
        if (stream.kind == kind)
            return &stream;
    }
    return nullptr;
}

// What the video's streams say, over what its name says.
void addStreams(Values &values, const QString &suffix, const ReleaseFacts &facts)
{
    const QList<StreamFacts> &streams = facts.streams;
    if (const StreamFacts *video = firstStream(streams, StreamFacts::Kind::Video)) {
        const QString videoCodec = u"cbb_videocodec"_s + suffix;
        if (!video->codec.isEmpty())
            values.add(videoCodec, codecItem(video->codec, values.items(videoCodec)));
        // The value is written as "1920 x 1080", and only when both sides are known.
        if (video->width > 0 && video->height > 0)
            values.add(u"edt_resolucao"_s + suffix,
                       QString::number(video->width) + u" x "_s + QString::number(video->height));
        values.add(u"edt_frame"_s + suffix, video->frameRate);
        values.add(u"cbb_formato"_s + suffix, screenItem(video->displayAspect));
    }
    if (const StreamFacts *audio = firstStream(streams, StreamFacts::Kind::Audio); audio && !audio->codec.isEmpty()) {
        const QString audioCodec = u"cbb_audiocodec"_s + suffix;
        values.add(audioCodec, codecItem(audio->codec, values.items(audioCodec)));
    }
    const QString language = u"cbb_idioma"_s + suffix;
    values.add(language, languageItem(streams, values.items(language)));
    // A subtitle stream inside the video, or a subtitle file beside it, is enough to mark the
    // subtitles as in the file.
    if (firstStream(streams, StreamFacts::Kind::Subtitle) || facts.subtitleFiles)
        values.add(u"cbb_legenda"_s + suffix, u"No Arquivo"_s);
}

void addVideo(Values &values, const QString &suffix, const ReleaseFacts &facts)
{
    const ReleaseName &name = facts.name;
    // A show's title is split at its first spaced dash into artist and show. Other video tabs take
    // the whole title under their suffix.
    if (suffix == u"show"_s) {
        const auto [artist, show] = splitAtDash(name.title);
        values.add(u"edt_nomeshow"_s, artist);
        values.add(u"edt_showshow"_s, show);
    } else {
        values.add(u"edt_nome"_s + suffix, name.title);
    }
    values.add(u"edt_temporada"_s + suffix, seasonText(name.season, name.episode));
    values.add(u"edt_release"_s + suffix, name.written);
    const QString quality = u"cbb_qualidade"_s + suffix;
    values.add(quality, qualityItem(name.source, values.items(quality)));
    const QList<ReleaseFile> videos = videoFiles(facts.listing);
    // When the listing has no video files, the whole listing's size is used instead.
    const qint64 videoBytes = videos.isEmpty() ? facts.listing.totalSize : totalSize(videos);
    const QString media = u"cbb_midias"_s + suffix;
    // The larger of two counts is used: distinct part numbers found in the video paths, and the
    // discs the name gives.
    values.add(media, mediaItem(std::max(videoParts(facts.listing), name.discs), videoBytes, values.items(media)));
    values.add(u"edt_tamanho"_s + suffix, videoBytes > 0 ? sizeText(videoBytes) : QString());
    // The streams come first: a field takes the first value given for it.
    addStreams(values, suffix, facts);
    const QString videoCodec = u"cbb_videocodec"_s + suffix;
    const QString audioCodec = u"cbb_audiocodec"_s + suffix;
    // The name's codecs and resolution only fill fields that the streams left empty.
    if (!name.videoCodec.isEmpty())
        values.add(videoCodec, codecItem(name.videoCodec, values.items(videoCodec)));
    if (!name.audioCodec.isEmpty())
        values.add(audioCodec, codecItem(name.audioCodec, values.items(audioCodec)));
    values.add(u"edt_resolucao"_s + suffix, name.resolution);
    // The NFO goes in as an offer-only value for the memo field.
    values.add(u"mem_informacoes"_s + suffix, facts.nfoText, true);
}

void addSoftware(Values &values, const ReleaseFacts &facts)
{
    values.add(u"edt_nomeprograma"_s, facts.name.title);
    values.add(u"edt_versaoprograma"_s, facts.name.version);
    values.add(u"edt_tamanhoprograma"_s, sizeText(facts.listing.totalSize));
    // Each disc image in the listing counts as one medium.
    const int images = int(filesWithExtension(facts.listing, discImageExtensions).size());
    values.add(u"cbb_midiasprograma"_s, mediaItem(images, facts.listing.totalSize, values.items(u"cbb_midiasprograma"_s)));
    // Any .exe or .msi file sets the system to Windows.
    if (!filesWithExtension(facts.listing, installerExtensions).isEmpty())
        values.add(u"cbb_sistemaprograma"_s, u"Windows"_s);
    values.add(u"mem_informacoesprograma"_s, facts.nfoText, true);
}

// The console list's item for a platform the name gives.
QString consoleItem(const QString &platform)
{
    // Keys must match the name's platform exactly, including case. Both Xbox spellings give the
    // same item, and an unlisted platform gives empty text.
    static const QHash<QString, QString> items = {
        {u"PS1"_s, u"PlayStation 1"_s}, {u"PS2"_s, u"PlayStation 2"_s}, {u"PSP"_s, u"PSP"_s},
        {u"XBox"_s, u"XBox"_s},         {u"XBox 360"_s, u"XBox"_s},     {u"Wii"_s, u"Nintendo Wii"_s},
    };
    return items.value(platform);
}

void addGame(Values &values, const ReleaseFacts &facts)
{
    values.add(u"edt_nomejogo"_s, facts.name.title);
    const QString console = consoleItem(facts.name.platform);
    const bool windowsInstaller = !filesWithExtension(facts.listing, installerExtensions).isEmpty();
    // A recognised console takes the console branch even when an installer is present. Otherwise
    // "PC" or any installer selects the PC branch.
    if (!console.isEmpty()) {
        values.add(u"rbt_jogoc"_s, u"sim"_s);
        values.add(u"cbb_consolejogo"_s, console);
    } else if (facts.name.platform == u"PC"_s || windowsInstaller) {
        values.add(u"rbt_jogopc"_s, u"sim"_s);
        values.add(u"edt_sistemajogo"_s, u"Windows"_s);
    }
    values.add(u"edt_tamanhojogo"_s, sizeText(facts.listing.totalSize));
    const int images = int(filesWithExtension(facts.listing, discImageExtensions).size());
    values.add(u"cbb_midiasjogo"_s, mediaItem(images, facts.listing.totalSize, values.items(u"cbb_midiasjogo"_s)));
    values.add(u"edt_anojogo"_s, yearText(facts.name.year));
}

// What the album's tags say, over what its name says.
void addAlbumTags(Values &values, const ReleaseFacts &facts)
{
    const AlbumFacts &album = facts.album;
    values.add(u"edt_nomemusica"_s, album.artist);
    values.add(u"edt_albummusica"_s, album.album);
    values.add(u"mem_musicasmusica"_s, trackListText(facts.tracks, album.discs));
    values.add(u"cbb_generomusica"_s, album.genre);
    const QString codec = u"cbb_codecmusica"_s;
    if (!album.codec.isEmpty()) {
        const QString item = codecItem(album.codec, values.items(codec));
        // A codec that maps to no item of the list is entered as "Outro".
        values.add(codec, values.items(codec).contains(item) ? item : u"Outro"_s);
    }
    values.add(u"edt_bitratemusica"_s, album.bitrateText);
    values.add(u"edt_gravadoramusica"_s, album.label);
    values.add(u"edt_anomusica"_s, yearText(album.year));
    // The tags' disc count is tried first. If it gives an empty item, addMusic later offers the
    // name's disc count.
    values.add(u"cbb_midiasmusica"_s, discItem(album.discs, false, values.items(u"cbb_midiasmusica"_s)));
}

void addMusic(Values &values, const ReleaseFacts &facts)
{
    // The tags are added only when the album has tracks, so they win over the artist, album, year
    // and codec that the name gives.
    if (!facts.tracks.isEmpty())
        addAlbumTags(values, facts);
    const auto [artist, album] = splitAtDash(facts.name.title);
    values.add(u"edt_nomemusica"_s, artist);
    values.add(u"edt_albummusica"_s, album);
    values.add(u"edt_anomusica"_s, yearText(facts.name.year));
    if (!facts.name.audioCodec.isEmpty())
        values.add(u"cbb_codecmusica"_s, codecItem(facts.name.audioCodec, values.items(u"cbb_codecmusica"_s)));
    values.add(u"edt_tamanhomusica"_s, sizeText(facts.listing.totalSize));
    values.add(u"cbb_midiasmusica"_s, discItem(facts.name.discs, false, values.items(u"cbb_midiasmusica"_s)));
    values.add(u"mem_informacoesmusica"_s, facts.nfoText, true);
}

// The format of a book or magazine: its first book file's extension.
QString bookFormat(const ReleaseListing &listing)
{
    const QList<ReleaseFile> books = filesWithExtension(listing, bookExtensions);
    // The extension is uppercased, so "revista.pdf" gives "PDF". Only the first matching file in
    // listing order counts.
    return books.isEmpty() ? QString() : QFileInfo(books.first().relativePath).suffix().toUpper();
}

// A document's language as the Idioma list names it.
QString documentLanguageItem(const QString &language)
{
    static const QHash<QString, QString> items = {
        {u"pt"_s, u"Português"_s}, {u"por"_s, u"Português"_s}, {u"en"_s, u"Inglês"_s},   {u"eng"_s, u"Inglês"_s},
        {u"es"_s, u"Espanhol"_s},  {u"spa"_s, u"Espanhol"_s},  {u"it"_s, u"Italiano"_s}, {u"ita"_s, u"Italiano"_s},
        {u"ja"_s, u"Japonês"_s},   {u"jpn"_s, u"Japonês"_s},
    };
    if (language.isEmpty())
        return {};
    // An empty language gives nothing. A known code, taken before any hyphen ("pt-BR" to "pt"),
    // gives its name, and any other code gives "Outro".
    return items.value(language.section(u'-', 0, 0).toLower(), u"Outro"_s);
}

// What a book's or magazine's file says, over what its name says.
void addDocument(Values &values, const QString &suffix, const ReleaseFacts &facts)
{
    const DocumentFacts &document = facts.document;
    const bool book = suffix == u"ebook"_s;
    // Books and magazines use different field names for title, year and description. Author,
    // publisher and language share one name pattern with the suffix appended.
    values.add(book ? u"edt_nomeebook"_s : u"edt_nomerev"_s, document.title);
    values.add(u"edt_autor"_s + suffix, document.author);
    values.add(u"edt_editora"_s + suffix, document.publisher);
    // Only the first four characters of the date are kept, so "2011-05-03" gives "2011".
    values.add(book ? u"edt_anoebook"_s : u"edt_lancamentorev"_s, document.date.left(4));
    values.add(u"cbb_idioma"_s + suffix, documentLanguageItem(document.language));
    values.add(book ? u"mem_sinopseebook"_s : u"mem_descricaorev"_s, document.description);
}

void addBook(Values &values, const ReleaseFacts &facts)
{
    // The document's metadata is added before the name's, so it wins wherever both are present.
    addDocument(values, u"ebook"_s, facts);
    values.add(u"edt_nomeebook"_s, facts.name.title);
    values.add(u"edt_anoebook"_s, yearText(facts.name.year));
    values.add(u"edt_formatoebook"_s, bookFormat(facts.listing));
    values.add(u"edt_paginasebook"_s, facts.pages > 0 ? QString::number(facts.pages) : QString());
    values.add(u"edt_tamanhoebook"_s, sizeText(facts.listing.totalSize));
    values.add(u"mem_informacoesebook"_s, facts.nfoText, true);
}

void addMagazine(Values &values, const ReleaseFacts &facts)
{
    addDocument(values, u"rev"_s, facts);
    values.add(u"edt_nomerev"_s, facts.name.title);
    values.add(u"edt_lancamentorev"_s, yearText(facts.name.year));
    values.add(u"edt_formatorev"_s, bookFormat(facts.listing));
    values.add(u"edt_paginasrev"_s, facts.pages > 0 ? QString::number(facts.pages) : QString());
    values.add(u"edt_tamanhorev"_s, sizeText(facts.listing.totalSize));
}

} // namespace

ReleaseKind releaseKindOf(const TabDef &tab)
{
    static const QHash<QString, ReleaseKind> kinds = {
        {u"tbs_filmes"_s, ReleaseKind::Video},   {u"tbs_seriados"_s, ReleaseKind::Video},
        {u"tbs_shows"_s, ReleaseKind::Video},    {u"tbs_programas"_s, ReleaseKind::Software},
        {u"tbs_jogospc"_s, ReleaseKind::Game},   {u"tbs_musicas"_s, ReleaseKind::Music},
        {u"tbs_ebooks"_s, ReleaseKind::Book},    {u"tbs_revistas"_s, ReleaseKind::Magazine},
    };
    // A sheet name missing from the table gives ReleaseKind::None, which fills no fields and
    // yields no cover or kind-specific query.
    return kinds.value(tab.sheetName, ReleaseKind::None);
}

QList<FieldValue> releaseFieldValues(const TabDef &tab, const ReleaseFacts &facts)
{
    Values values(tab);
    // With no files and no written name, there is nothing to read, so the result is an empty list.
    if (facts.listing.files.isEmpty() && facts.name.written.isEmpty())
        return {};
    switch (releaseKindOf(tab)) {
    case ReleaseKind::Video:
        addVideo(values, tab.videoSuffix, facts);
        break;
    case ReleaseKind::Software:
        addSoftware(values, facts);
        break;
    case ReleaseKind::Game:
        addGame(values, facts);
        break;
    case ReleaseKind::Music:
        addMusic(values, facts);
        break;
    case ReleaseKind::Book:
        addBook(values, facts);
        break;
    case ReleaseKind::Magazine:
        addMagazine(values, facts);
        break;
    case ReleaseKind::None:
        break;
    }
    return values.inTabOrder();
}

namespace {

// The field a cover goes to: the tab's poster or cover address.
QString coverFieldOf(const TabDef &tab)
{
    for (const FieldDef &def : tab.fields) {
        // The first field whose caption is either of these two labels receives the cover.
        if (def.caption == u"URL do Poster:" || def.caption == u"URL da Capa:")
            return def.name;
    }
    return {};
}

// The extension the image hosts expect of a picture of type `mime`.
QString pictureSuffix(const QString &mime, const QByteArray &bytes)
{
    // A MIME type or a leading PNG or GIF signature decides the extension. Anything else becomes
    // "jpg".
    if (mime == u"image/png" || bytes.startsWith("\x89PNG"))
        return u"png"_s;
    if (mime == u"image/gif" || bytes.startsWith("GIF8"))
        return u"gif"_s;
    if (mime == u"image/webp")
        return u"webp"_s;
    return u"jpg"_s;
}

} // namespace

ReleaseCover releaseCoverOf(const TabDef &tab, const ReleaseFacts &facts)
{
    const ReleaseKind kind = releaseKindOf(tab);
    const bool music = kind == ReleaseKind::Music;
    // Only music, book and magazine tabs take a cover: the album's from its tags, the others' from
    // the document.
    if (!music && kind != ReleaseKind::Book && kind != ReleaseKind::Magazine)
        return {};
    const QByteArray &bytes = music ? facts.album.cover : facts.document.cover;
    const QString field = coverFieldOf(tab);
    // If there are no cover bytes, or the tab has no cover field, nothing is returned.
    if (bytes.isEmpty() || field.isEmpty())
        return {};
    return {bytes, field, pictureSuffix(music ? facts.album.coverMime : facts.document.coverMime, bytes)};
}

QString lookupQueryOf(const TabDef &tab, const ReleaseFacts &facts)
{
    // A tab without a lookup never gets a query.
    if (!tab.lookup)
        return {};
    const ReleaseIds &ids = facts.ids;
    switch (releaseKindOf(tab)) {
    case ReleaseKind::Video:
        // For a video, an IMDb id is used as it stands, and a TMDB id is prefixed "tmdb:". Without
        // either, the code falls through to the title and year below.
        if (!ids.imdb.isEmpty())
            return ids.imdb;
        if (!ids.tmdb.isEmpty())
            return u"tmdb:"_s + ids.tmdb;
        break;
    case ReleaseKind::Music:
        if (!ids.musicbrainz.isEmpty())
            return u"mbid:"_s + ids.musicbrainz;
        // Music and books use their id with a prefix, else the bare title, which may be empty.
        return facts.name.title;
    case ReleaseKind::Book:
    case ReleaseKind::Magazine:
        if (!ids.isbn.isEmpty())
            return u"isbn:"_s + ids.isbn;
        return facts.name.title;
    default:
        return facts.name.title;
    }
    // Only video tabs reach this point. An empty title gives no query, and a positive year is
    // appended, so "Matrix" with 1999 gives "Matrix 1999".
    if (facts.name.title.isEmpty())
        return {};
    return facts.name.year > 0 ? facts.name.title + u' ' + QString::number(facts.name.year) : facts.name.title;
}

QList<ReleaseFile> videoFiles(const ReleaseListing &listing)
{
    return filesWithExtension(listing, videoExtensions);
}

int videoParts(const ReleaseListing &listing)
{
    // The marker must start a path segment or follow a non-alphanumeric character, and it takes
    // one or two digits. "CD1", "disc 2" and "parte-3" match, but "abcd1" does not.
    static const QRegularExpression part(u"(?:^|[^a-z0-9])(?:cd|dis[ck]|disco|parte?)[ ._-]?(\\d{1,2})(?:$|[^0-9])"_s,
                                         QRegularExpression::CaseInsensitiveOption);
    QSet<int> parts;
    for (const ReleaseFile &file : videoFiles(listing)) {
        // Each folder and file name in the relative path is tested on its own, so
        // "Filme/CD1/a.avi" yields part 1.
        for (const QString &segment : file.relativePath.split(u'/')) {
            if (const QRegularExpressionMatch match = part.match(segment); match.hasMatch())
                parts.insert(match.captured(1).toInt());
        }
    }
    // Distinct numbers are counted, so two files in "CD1" count once. Fewer than two distinct
    // parts gives 0, leaving the count to the name's discs.
    return parts.size() >= 2 ? int(parts.size()) : 0;
}

} // namespace release
