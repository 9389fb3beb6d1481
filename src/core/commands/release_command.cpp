/*
 * Reads a release on disk for one tab and writes JSON: either a form file for the tab or, with
 * --facts, the raw facts the readers found. runReleaseCommand parses the tab and path, asks
 * `readersFor` for the readers of the tab's release kind and passes them to readRelease. It then
 * turns the ReleaseFacts into JSON with factsJson or releaseFormJson. The insert helpers leave out
 * empty texts and numbers that are not positive, so the output holds only values that were found.
 * The output goes to standard output, or to a file written atomically.
 */
#include "core/commands/release_command.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>

#include <cmath>

#include "core/form/field_def.h"
#include "core/text/printable_text.h"
#include "core/tabs/tabs.h"
#include "core/files/text_file.h"

using namespace Qt::StringLiterals;

namespace release {

namespace {

const QString usage = u"uso: rozevuz release ABA CAMINHO [-o FORMULARIO.json] [--facts]"_s;

struct Arguments {
    const TabDef *tab = nullptr;
    QString path;
    // "-" means standard output, the default when -o is not given.
    QString output = u"-"_s;
    bool facts = false;
};

// Both conditions must hold: a tab with the right name but release kind None gives nullptr, the
// same as an unknown name.
const TabDef *releaseTabNamed(const QString &name)
{
    for (const TabDef *tab : contentTabs()) {
        const bool named = tab->sheetName.compare(name, Qt::CaseInsensitive) == 0
            || tab->caption.compare(name, Qt::CaseInsensitive) == 0;
        if (named && releaseKindOf(*tab) != ReleaseKind::None)
            return tab;
    }
    return nullptr;
}

QString releaseTabNames()
{
    QStringList names;
    for (const TabDef *tab : contentTabs()) {
        if (releaseKindOf(*tab) != ReleaseKind::None)
            names.append(tab->sheetName);
    }
    return names.join(u", "_s);
}

// Options may come anywhere; the rest must be exactly the tab and the path, and a lone "-" counts
// as a word.
bool parseArguments(const QStringList &args, Arguments &parsed, QString &error)
{
    QStringList words;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == u"-o") {
            if (i + 1 >= args.size()) {
                error = usage;
                return false;
            }
            parsed.output = args.at(++i);
        } else if (a == u"--facts") {
            parsed.facts = true;
        } else if (a.startsWith(u'-') && a.size() > 1) {
            error = u"argumento inesperado: "_s + a;
            return false;
        } else {
            words.append(a);
        }
    }
    // "Filmes a b" (three words) and a tab without a path both get the usage line.
    if (words.size() != 2) {
        error = usage;
        return false;
    }
    parsed.tab = releaseTabNamed(words.at(0));
    if (!parsed.tab) {
        error = u"a aba não lê arquivos de um release (abas: "_s + releaseTabNames() + u')';
        return false;
    }
    parsed.path = words.at(1);
    return true;
}

// An empty text leaves the key out instead of writing "".
void insertText(QJsonObject &object, const QString &key, const QString &value)
{
    if (!value.isEmpty())
        object.insert(key, value);
}

// Zero and negative numbers are left out, so a year of 0 never appears as "year": 0.
void insertNumber(QJsonObject &object, const QString &key, int value)
{
    if (value > 0)
        object.insert(key, value);
}

QJsonObject nameJson(const ReleaseName &name)
{
    QJsonObject object;
    insertText(object, u"written"_s, name.written);
    insertText(object, u"title"_s, name.title);
    insertNumber(object, u"year"_s, name.year);
    insertNumber(object, u"season"_s, name.season);
    insertNumber(object, u"episode"_s, name.episode);
    insertText(object, u"source"_s, name.source);
    insertText(object, u"video_codec"_s, name.videoCodec);
    insertText(object, u"audio_codec"_s, name.audioCodec);
    insertText(object, u"resolution"_s, name.resolution);
    insertText(object, u"group"_s, name.group);
    insertNumber(object, u"part"_s, name.part);
    insertNumber(object, u"discs"_s, name.discs);
    insertText(object, u"version"_s, name.version);
    insertText(object, u"platform"_s, name.platform);
    insertText(object, u"architecture"_s, name.architecture);
    return object;
}

QJsonObject idsJson(const ReleaseIds &ids)
{
    QJsonObject object;
    insertText(object, u"imdb"_s, ids.imdb);
    insertText(object, u"tmdb"_s, ids.tmdb);
    insertText(object, u"isbn"_s, ids.isbn);
    insertText(object, u"musicbrainz"_s, ids.musicbrainz);
    return object;
}

// The switch covers the three kinds; the empty string after it is returned only for a value
// outside them.
QString streamKindName(StreamFacts::Kind kind)
{
    switch (kind) {
    case StreamFacts::Kind::Video:
        return u"video"_s;
    case StreamFacts::Kind::Audio:
        return u"audio"_s;
    case StreamFacts::Kind::Subtitle:
        return u"subtitle"_s;
    }
    return {};
}

QJsonArray streamsJson(const QList<StreamFacts> &streams)
{
    QJsonArray array;
    for (const StreamFacts &stream : streams) {
        // Kind and file are always written; the other stream fields only when known.
        QJsonObject object{{u"kind"_s, streamKindName(stream.kind)}, {u"file"_s, stream.file}};
        insertText(object, u"codec"_s, stream.codec);
        insertText(object, u"language"_s, stream.language);
        insertNumber(object, u"width"_s, stream.width);
        insertNumber(object, u"height"_s, stream.height);
        // Rounded to three decimals: 1.77777 becomes round(1777.77) / 1000 = 1.778.
        if (stream.displayAspect > 0)
            object.insert(u"display_aspect"_s, std::round(stream.displayAspect * 1000) / 1000);
        insertText(object, u"frame_rate"_s, stream.frameRate);
        array.append(object);
    }
    return array;
}

QJsonArray tracksJson(const QList<TrackFacts> &tracks)
{
    QJsonArray array;
    for (const TrackFacts &track : tracks) {
        // File and title are written even when empty; disc, number and seconds only when positive.
        QJsonObject object{{u"file"_s, track.file}, {u"title"_s, track.title}};
        insertNumber(object, u"disc"_s, track.disc);
        insertNumber(object, u"number"_s, track.number);
        insertNumber(object, u"seconds"_s, track.seconds);
        array.append(object);
    }
    return array;
}

int writeOutput(const QByteArray &json, const QString &output, QTextStream &out, QTextStream &err)
{
    // Writing to standard output cannot report a failure here, so it always gives 0.
    if (output == u"-") {
        out << QString::fromUtf8(json);
        out.flush();
        return 0;
    }
    // writeFileAtomically returns an empty string on success; any message it returns becomes
    // status 3.
    const QString error = writeFileAtomically(output, json);
    if (!error.isEmpty()) {
        err << "rozevuz release: " << error << Qt::endl;
        return 3;
    }
    return 0;
}

} // namespace

// Sizes are stored as JSON doubles, which hold whole byte counts exactly up to 2^53.
QJsonObject factsJson(const ReleaseFacts &facts)
{
    QJsonArray files;
    for (const ReleaseFile &file : facts.listing.files)
        files.append(QJsonObject{{u"path"_s, file.relativePath}, {u"size"_s, double(file.size)}});
    QJsonObject object{{u"name"_s, nameJson(facts.name)},
                       {u"ids"_s, idsJson(facts.ids)},
                       {u"files"_s, files},
                       {u"total_size"_s, double(facts.listing.totalSize)}};
    // The key is present only when the listing was cut short, never as false.
    if (facts.listing.truncated)
        object.insert(u"truncated"_s, true);
    insertText(object, u"nfo"_s, facts.nfoFile);
    if (!facts.streams.isEmpty())
        object.insert(u"streams"_s, streamsJson(facts.streams));
    if (facts.subtitleFiles)
        object.insert(u"subtitle_files"_s, true);
    // The album object is written only when there are tracks, even if all its own fields turn out
    // empty.
    if (!facts.tracks.isEmpty()) {
        object.insert(u"tracks"_s, tracksJson(facts.tracks));
        QJsonObject album;
        insertText(album, u"artist"_s, facts.album.artist);
        insertText(album, u"album"_s, facts.album.album);
        insertText(album, u"genre"_s, facts.album.genre);
        insertText(album, u"label"_s, facts.album.label);
        insertNumber(album, u"year"_s, facts.album.year);
        insertNumber(album, u"discs"_s, facts.album.discs);
        insertText(album, u"codec"_s, facts.album.codec);
        insertText(album, u"bitrate"_s, facts.album.bitrateText);
        // Only the cover's size in bytes is written, not the image.
        if (!facts.album.cover.isEmpty())
            album.insert(u"cover_bytes"_s, facts.album.cover.size());
        object.insert(u"album"_s, album);
    }
    insertNumber(object, u"pages"_s, facts.pages);
    if (!facts.notes.isEmpty())
        object.insert(u"notes"_s, QJsonArray::fromStringList(facts.notes));
    return object;
}

QJsonObject releaseFormJson(const TabDef &tab, const ReleaseFacts &facts)
{
    QJsonObject fields;
    // Values marked offerOnly are not written into the form; a Radio field gets true instead of
    // its value.
    for (const FieldValue &value : releaseFieldValues(tab, facts)) {
        if (value.offerOnly)
            continue;
        const FieldDef *def = tab.field(value.field);
        if (def && def->kind == FieldKind::Radio)
            fields.insert(value.field, true);
        else
            fields.insert(value.field, value.value);
    }
    return QJsonObject{{u"tab"_s, tab.sheetName}, {u"fields"_s, fields}};
}

int runReleaseCommand(const QStringList &args, QTextStream &out, QTextStream &err, const ReadersForKind &readersFor)
{
    Arguments parsed;
    QString error;
    if (!parseArguments(args, parsed, error)) {
        err << "rozevuz release: " << error << Qt::endl;
        return 2;
    }
    // An empty `readersFor` leaves `readers` empty, so readRelease runs with no readers.
    ReleaseReaders readers = readersFor ? readersFor(releaseKindOf(*parsed.tab)) : ReleaseReaders();
    QList<ReleaseReader *> readerList;
    // readRelease gets borrowed pointers; `readers` owns each reader until the function returns.
    for (const std::unique_ptr<ReleaseReader> &reader : readers)
        readerList.append(reader.get());
    const ReleaseFacts facts = readRelease(parsed.path, readerList);
    // A listing error stops the command with status 2 before any note or JSON is written.
    if (!facts.listing.error.isEmpty()) {
        err << "rozevuz release: " << printableExcerpt(facts.listing.error, 300) << Qt::endl;
        return 2;
    }
    // Every missing module is named before the status 3 is returned, so the user sees them all at
    // once.
    for (const QString &missing : facts.missingModules)
        err << "rozevuz release: " << printableExcerpt(missing, 300) << Qt::endl;
    if (!facts.missingModules.isEmpty())
        return 3;
    // Notes are printed but are not failures; the JSON is still written.
    for (const QString &note : facts.notes)
        err << "rozevuz release: " << printableExcerpt(note, 300) << Qt::endl;
    const QJsonObject json = parsed.facts ? factsJson(facts) : releaseFormJson(*parsed.tab, facts);
    return writeOutput(QJsonDocument(json).toJson(QJsonDocument::Indented), parsed.output, out, err);
}

} // namespace release
