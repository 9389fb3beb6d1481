#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "core/release/document_facts.h"
#include "core/release/release_files.h"
#include "core/release/release_name.h"

// Everything read from a release's own files, before any of it reaches a
// form: the listing, the name, the NFO, and what the modules read from the
// files (a video's streams, an album's tracks, a book's pages).
namespace release {

struct ReleaseIds {
    QString imdb;        // "tt0133093"
    QString tmdb;        // "603"
    QString isbn;        // digits only, "9788535914849"
    QString musicbrainz; // a release id, "3f2c…"
};

// One stream of a video file.
struct StreamFacts {
    enum class Kind { Video, Audio, Subtitle };
    Kind kind = Kind::Video;
    QString file;       // relative path of its file
    QString codec;      // as the reader names it ("XviD", "AC-3", "AAC")
    QString language;   // ISO 639 as the file tags it ("por", "en"), empty when untagged
    int width = 0;
    int height = 0;
    double displayAspect = 0; // width over height as shown
    QString frameRate;
};

// One track of an album.
struct TrackFacts {
    QString file;
    int disc = 0;
    int number = 0;
    QString title;
    int seconds = 0;
};

// What an album's tags say as a whole.
struct AlbumFacts {
    QString artist; // the album artist first, else the first track's artist
    QString album;
    QString genre;
    QString label;
    int year = 0;
    int discs = 0;
    QString codec;       // "MP3", "FLAC"
    QString bitrateText; // "320 kbps", "VBR ~245 kbps", "FLAC 16 bits / 44,1 kHz"
    QByteArray cover;    // the first embedded front cover
    QString coverMime;
};

struct ReleaseFacts {
    ReleaseListing listing;
    ReleaseName name;
    ReleaseIds ids;
    QString nfoFile; // relative path; empty without one
    QString nfoText;
    QList<StreamFacts> streams;
    bool subtitleFiles = false; // .srt, .ass, .sub or .idx beside the video
    QList<TrackFacts> tracks; // in disc and track order
    AlbumFacts album;
    DocumentFacts document; // the first book or magazine file's
    int pages = 0;
    // What could not be read, one sentence each ("filme.mkv não pôde ser lido").
    QStringList notes;
    // The modules that files of the release needed and that could not be
    // loaded, one sentence each.
    QStringList missingModules;
};

// Reads more of a release through a module (MediaInfo, TagLib, ...): adds
// what it finds to the facts; a file it cannot read adds a note.
class ReleaseReader
{
public:
    virtual ~ReleaseReader() = default;
    virtual void read(ReleaseFacts &facts) = 0;
};

using ReleaseReaders = std::vector<std::unique_ptr<ReleaseReader>>;

// The release's name: the chosen folder's, or the chosen file's without its
// extension.
QString releaseNameOf(const ReleaseListing &listing);

// The text of an NFO file as such files are written, in code page 437 (a
// file that starts with the UTF-8 byte order mark is read as UTF-8). Line
// ends become "\n".
QString decodeNfo(const QByteArray &bytes);

// The ids that a text names: an IMDb address or id, a TMDB address, an ISBN
// (checked by its check digit), a MusicBrainz release address. Ids already
// set are kept.
void findIds(const QString &text, ReleaseIds &ids);

// Whether `digits` (10 or 13, "X" last for 10) is an ISBN by its check digit.
bool isIsbn(const QString &digits);

// Lists `path`, reads its name and its NFO (the first .nfo in name order, up
// to 1 MB), then lets each reader add its part, in order. `limits.cancelled`
// is asked between readers too.
ReleaseFacts readRelease(const QString &path, const QList<ReleaseReader *> &readers,
                         const WalkLimits &limits = {});

// The files of the listing whose names end in one of `extensions` ("mkv").
QList<ReleaseFile> filesWithExtension(const ReleaseListing &listing, const QStringList &extensions);

} // namespace release
