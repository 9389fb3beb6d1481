/*
 * Turns the video files of a release listing into stream facts through the MediaInfo library, and
 * picks the readers for each kind of release. MediaInfoReleaseReader::read loads the library only
 * after finding video files, opens each file reading only its headers, and appends one StreamFacts
 * per stream, taking each file's video, audio and text streams in that order. A library that fails
 * to load adds a missing-module message and ends the read; a file that cannot be opened adds a
 * note and is skipped.
 */
#include "mediainfo/release_video.h"

#include <QDir>

#include "core/release/album_reader.h"
#include "core/release/book_reader.h"
#include "core/release/release_fields.h"
#include "mediainfo/media_info_library.h"

using namespace Qt::StringLiterals;

namespace {

using Stream = MediaInfoLibrary::Stream;
using Kind = release::StreamFacts::Kind;

QString answer(const MediaInfoFile &file, Stream stream, int number, const QString &parameter)
{
    return file.get(stream, number, parameter).value_or(QString());
}

release::StreamFacts streamOf(const MediaInfoFile &file, Stream stream, int number, const QString &relativePath)
{
    release::StreamFacts facts;
    // Any kind other than Video and Audio is recorded as Subtitle; read passes only Text besides
    // those two.
    facts.kind = stream == Stream::Video ? Kind::Video : stream == Stream::Audio ? Kind::Audio : Kind::Subtitle;
    facts.file = relativePath;
    facts.codec = answer(file, stream, number, u"Codec/String"_s);
    facts.language = answer(file, stream, number, u"Language"_s);
    // Only video streams get size, aspect and frame rate; audio and subtitle facts keep those
    // fields' defaults.
    if (stream == Stream::Video) {
        facts.width = answer(file, stream, number, u"Width"_s).toInt();
        facts.height = answer(file, stream, number, u"Height"_s).toInt();
        facts.displayAspect = answer(file, stream, number, u"DisplayAspectRatio"_s).toDouble();
        facts.frameRate = answer(file, stream, number, u"FrameRate"_s);
    }
    return facts;
}

} // namespace

MediaInfoReleaseReader::MediaInfoReleaseReader(QString libraryFileName)
    : m_libraryFileName(std::move(libraryFileName))
{
}

void MediaInfoReleaseReader::read(release::ReleaseFacts &facts)
{
    // Returning before the load keeps a release without video from loading the library or
    // reporting it missing.
    const QList<release::ReleaseFile> videos = release::videoFiles(facts.listing);
    if (videos.isEmpty())
        return;
    const std::optional<MediaInfoLibrary> library = MediaInfoLibrary::load(m_libraryFileName);
    if (!library) {
        facts.missingModules.append(u"a biblioteca MediaInfo ("_s + m_libraryFileName
                                    + u") não pôde ser carregada; instale o pacote libmediainfo0v5."_s);
        return;
    }
    for (const release::ReleaseFile &video : videos) {
        // HeadersOnly feeds the library from a bounded budget of reads, or has it open the whole
        // file when the library lacks the buffer interface.
        const MediaInfoFile file(*library, video.path, MediaInfoReading::HeadersOnly);
        if (!file.isOpen()) {
            facts.notes.append(QDir::toNativeSeparators(video.relativePath) + u" não pôde ser lido pela MediaInfo."_s);
            continue;
        }
        for (const Stream stream : {Stream::Video, Stream::Audio, Stream::Text}) {
            const int count = file.count(stream);
            for (int number = 0; number < count; ++number)
                facts.streams.append(streamOf(file, stream, number, video.relativePath));
        }
    }
}

// Each kind is tested on its own; a kind matching none of the tests gets an empty list, and none
// gets more than one reader.
release::ReleaseReaders releaseReadersFor(release::ReleaseKind kind)
{
    release::ReleaseReaders readers;
    if (kind == release::ReleaseKind::Video)
        readers.push_back(std::make_unique<MediaInfoReleaseReader>(MediaInfoLibrary::defaultFileName()));
    if (kind == release::ReleaseKind::Music)
        readers.push_back(std::make_unique<AlbumReleaseReader>());
    if (kind == release::ReleaseKind::Book || kind == release::ReleaseKind::Magazine)
        readers.push_back(std::make_unique<BookReleaseReader>());
    return readers;
}
