/*
 * Gathers album facts and a track list from a release's audio files. AlbumReleaseReader::read
 * resolves the tag-reading function from a module at run time, reads each audio file, lets the
 * first non-empty values fill the album fields, and appends one track per file read, taking number
 * and title from the file name when the tags lack them. Files that fail become notes and add no
 * track. Afterwards it falls back to the first track artist, builds the bitrate summary from the
 * files read and sorts tracks by disc and number; trackListText renders them as numbered lines.
 */
#include "core/release/album_reader.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

#include "core/modules/module_loader.h"
#include "core/release/audio_tags.h"

using namespace Qt::StringLiterals;

// The module table lists the function asked for here.
static_assert(moduleHasEntry(RunTimeModule::Tags, readAudioTagsSymbol));

namespace {

const QStringList audioExtensions = {u"mp3"_s, u"flac"_s, u"ogg"_s, u"oga"_s, u"opus"_s, u"m4a"_s, u"wma"_s};

// First value wins: later files only fill fields still empty.
void setOnce(QString &field, const QString &value)
{
    if (field.isEmpty())
        field = value;
}

QString kiloHertz(int sampleRate)
{
    // One decimal only when the rate is not whole kilohertz, with a comma as mark: 44100 gives
    // "44,1 kHz", 48000 gives "48 kHz".
    QString text = QString::number(sampleRate / 1000.0, 'f', sampleRate % 1000 == 0 ? 0 : 1);
    return text.replace(u'.', u',') + u" kHz"_s;
}

// "320 kbps" for a constant rate, "VBR ~245 kbps" for a varying one (the
// tracks' mean), "FLAC 16 bits / 44,1 kHz" for a lossless file.
QString bitrateText(const QList<AudioTags> &files)
{
    // files must not be empty; read calls this only after at least one file was read.
    const AudioTags &first = files.first();
    // Only the first file decides whether the text is the lossless form, with its codec name
    // leading.
    if (first.bitsPerSample > 0 && first.sampleRate > 0)
        return first.codec + u' ' + QString::number(first.bitsPerSample) + u" bits / "_s + kiloHertz(first.sampleRate);
    if (first.bitrateKbps <= 0)
        return {};
    bool varies = false;
    qint64 sum = 0;
    for (const AudioTags &file : files) {
        // Any variable-rate flag or rate unlike the first marks the set as varying: 320, 320 and
        // 256 give an integer mean of 896 / 3 = 298, so "VBR ~298 kbps".
        varies = varies || file.variableBitrate || file.bitrateKbps != first.bitrateKbps;
        sum += file.bitrateKbps;
    }
    if (!varies)
        return QString::number(first.bitrateKbps) + u" kbps"_s;
    return u"VBR ~"_s + QString::number(sum / files.size()) + u" kbps"_s;
}

void addAlbum(release::AlbumFacts &album, const AudioTags &tags)
{
    setOnce(album.artist, tags.albumArtist);
    setOnce(album.album, tags.album);
    setOnce(album.genre, tags.genre);
    setOnce(album.label, tags.label);
    setOnce(album.codec, tags.codec);
    if (album.year == 0)
        album.year = tags.year;
    // discs grows to the largest disc number seen, a disc of 0 counting as 1.
    album.discs = std::max(album.discs, std::max(tags.disc, 1));
    // Image and MIME type come from the same file, the first that has a front cover.
    if (album.cover.isEmpty() && !tags.frontCover.isEmpty()) {
        album.cover = tags.frontCover;
        album.coverMime = tags.frontCoverMime;
    }
}

struct TrackName {
    int number = 0;
    QString title;
};

// An untagged file's number and title from its name: "03 - Três" is track 3, "Três".
TrackName trackName(const QString &baseName)
{
    // One to three leading digits, an optional separator among "-", ".", "_" and ")", then the
    // title; a name not starting with a digit keeps the whole name as title and number 0.
    static const QRegularExpression numbered(u"^(\\d{1,3})\\s*[-._)]?\\s*(.+)$"_s);
    const QRegularExpressionMatch match = numbered.match(baseName);
    if (!match.hasMatch())
        return {0, baseName};
    return {match.captured(1).toInt(), match.captured(2).trimmed()};
}

} // namespace

void AlbumReleaseReader::read(release::ReleaseFacts &facts)
{
    const QList<release::ReleaseFile> files = release::audioFiles(facts.listing);
    if (files.isEmpty())
        return;
    QString error;
    // The static_assert above ties this symbol to the Tags module's table entry.
    const auto readTags =
        reinterpret_cast<ReadAudioTagsFunction>(resolveModuleSymbol(RunTimeModule::Tags, readAudioTagsSymbol, &error));
    // Without the module no file is read; missingModules gets the module's name and the loader's
    // error.
    if (!readTags) {
        facts.missingModules.append(u"o módulo das etiquetas de áudio ("_s + moduleName(RunTimeModule::Tags)
                                    + u") não pôde ser carregado: "_s + error);
        return;
    }
    QList<AudioTags> read;
    QString firstArtist;
    for (const release::ReleaseFile &file : files) {
        AudioTags tags;
        QString reason;
        // The note reads "path: reason." and the file adds no track or tags.
        if (!readTags(file.path, &tags, &reason)) {
            facts.notes.append(file.relativePath + u": "_s + reason + u'.');
            continue;
        }
        setOnce(firstArtist, tags.artist);
        addAlbum(facts.album, tags);
        if (facts.ids.musicbrainz.isEmpty())
            facts.ids.musicbrainz = tags.musicbrainzAlbumId;
        const TrackName fromName = trackName(QFileInfo(file.relativePath).completeBaseName());
        const QString title = tags.title.isEmpty() ? fromName.title : tags.title;
        // Tag number first, then the name's number, else the next position: an unnumbered file
        // after two appended tracks gets 3.
        int number = tags.track > 0 ? tags.track : fromName.number;
        if (number <= 0)
            number = int(facts.tracks.size()) + 1;
        facts.tracks.append({file.relativePath, std::max(tags.disc, 1), number, title, tags.seconds});
        read.append(tags);
    }
    if (read.isEmpty())
        return;
    // Fills the artist only when no file had an album artist.
    setOnce(facts.album.artist, firstArtist);
    facts.album.bitrateText = bitrateText(read);
    // Disc and track order; files with no number keep their name order.
    std::stable_sort(facts.tracks.begin(), facts.tracks.end(), [](const auto &a, const auto &b) {
        return a.disc != b.disc ? a.disc < b.disc : a.number < b.number;
    });
}

namespace release {

QString trackListText(const QList<TrackFacts> &tracks, int discs)
{
    QStringList lines;
    for (const TrackFacts &track : tracks) {
        // Numbers are padded to two digits and, with more than one disc, prefixed by the disc:
        // disc 2, track 5, 185 seconds gives "2-05. Title (3:05)".
        QString number = u"%1"_s.arg(track.number, 2, 10, QChar(u'0'));
        if (discs > 1)
            number = QString::number(track.disc) + u'-' + number;
        QString line = number + u". "_s + track.title;
        if (track.seconds > 0)
            line += u" (%1:%2)"_s.arg(track.seconds / 60).arg(track.seconds % 60, 2, 10, QChar(u'0'));
        lines.append(line);
    }
    // Lines are joined with LF and no trailing break.
    return lines.join(u'\n');
}

QList<ReleaseFile> audioFiles(const ReleaseListing &listing)
{
    return filesWithExtension(listing, audioExtensions);
}

} // namespace release
