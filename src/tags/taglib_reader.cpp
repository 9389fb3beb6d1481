// An audio file's tags through TagLib, in a module of its own so that the
// program links TagLib only when a release with audio files is read.
#include <taglib/attachedpictureframe.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/flacproperties.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/mpegproperties.h>
#include <taglib/opusfile.h>
#include <taglib/tpropertymap.h>
#include <taglib/vorbisfile.h>
#include <taglib/asffile.h>

#include <QFile>

#include "core/release/audio_tags.h"

using namespace Qt::StringLiterals;

namespace {

// Asks TagLib for UTF-8 bytes (the true argument) and decodes them as UTF-8, so non-Latin text
// reaches the QString intact.
QString text(const TagLib::String &value)
{
    return QString::fromUtf8(value.toCString(true));
}

// Returns the first value stored under the key, or a null QString when the key is absent or its
// value list is empty, so callers only need to test isEmpty().
QString property(const TagLib::PropertyMap &properties, const char *key)
{
    const auto found = properties.find(key);
    return found == properties.end() || found->second.isEmpty() ? QString() : text(found->second.front());
}

// "2/3" or "2": the number before the slash.
int leadingNumber(const QString &value)
{
    // Keeps the text before the first slash, trims it and converts it; toInt yields 0 when no
    // number is there, e.g. "2/3" gives 2 and "" gives 0.
    return value.section(u'/', 0, 0).trimmed().toInt();
}

void readFlacCover(TagLib::FLAC::File &file, AudioTags &tags)
{
    for (TagLib::FLAC::Picture *picture : file.pictureList()) {
        // A picture is stored when it is a front cover or when nothing is stored yet: with
        // pictures [back, front] the back cover is kept first and then replaced, and among several
        // front covers the last one wins.
        if (picture->type() == TagLib::FLAC::Picture::FrontCover || tags.frontCover.isEmpty()) {
            const TagLib::ByteVector data = picture->data();
            tags.frontCover = QByteArray(data.data(), int(data.size()));
            tags.frontCoverMime = text(picture->mimeType());
        }
    }
}

void readId3Cover(TagLib::ID3v2::Tag *tag, AudioTags &tags)
{
    if (!tag)
        return;
    // APIC frames carry attached pictures; the same rule applies as for FLAC, and the cast skips
    // any frame in the list that is not an AttachedPictureFrame.
    for (TagLib::ID3v2::Frame *frame : tag->frameListMap()["APIC"]) {
        auto *picture = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame *>(frame);
        if (picture && (picture->type() == TagLib::ID3v2::AttachedPictureFrame::FrontCover || tags.frontCover.isEmpty())) {
            const TagLib::ByteVector data = picture->picture();
            tags.frontCover = QByteArray(data.data(), int(data.size()));
            tags.frontCoverMime = text(picture->mimeType());
        }
    }
}

// The codec, its depth and whether its rate varies, from the kind of file.
void readEncoding(TagLib::File *file, AudioTags &tags)
{
    // Only FLAC and MP3 look for a cover, and only FLAC reports bit depth; MP4 and ASF set just
    // the codec and leave variableBitrate as the reset left it.
    if (auto *flac = dynamic_cast<TagLib::FLAC::File *>(file)) {
        tags.codec = u"FLAC"_s;
        if (flac->audioProperties())
            tags.bitsPerSample = flac->audioProperties()->bitsPerSample();
        readFlacCover(*flac, tags);
    } else if (auto *mpeg = dynamic_cast<TagLib::MPEG::File *>(file)) {
        tags.codec = u"MP3"_s;
        // A Xing or VBRI header marks a file whose rate varies.
        tags.variableBitrate = mpeg->audioProperties() && mpeg->audioProperties()->xingHeader();
        readId3Cover(mpeg->ID3v2Tag(), tags);
    } else if (dynamic_cast<TagLib::Ogg::Vorbis::File *>(file)) {
        tags.codec = u"Ogg Vorbis"_s;
        // Vorbis and Opus are marked variable without reading anything from the stream.
        tags.variableBitrate = true;
    } else if (dynamic_cast<TagLib::Ogg::Opus::File *>(file)) {
        tags.codec = u"Opus"_s;
        tags.variableBitrate = true;
    } else if (dynamic_cast<TagLib::MP4::File *>(file)) {
        tags.codec = u"AAC"_s;
    } else if (dynamic_cast<TagLib::ASF::File *>(file)) {
        tags.codec = u"WMA"_s;
    }
}

} // namespace

// C linkage and default visibility export the function under its plain, unmangled name, so a
// loader can look it up in this module.
extern "C" __attribute__((visibility("default"))) bool rozevuz_read_audio_tags(const QString &path, AudioTags *tags,
                                                                                 QString *error)
{
    // encodeName gives the path in the local 8-bit file-name encoding, which is what TagLib's
    // char* constructor opens.
    const QByteArray name = QFile::encodeName(path);
    // true asks for audio properties; Fast lets TagLib use a cheaper reading, so length and
    // bitrate may be estimates.
    TagLib::FileRef ref(name.constData(), true, TagLib::AudioProperties::Fast);
    // Without audio properties the file is rejected; in that case only the error is written, and
    // *tags keeps whatever it held.
    if (ref.isNull() || !ref.file()->isValid() || !ref.audioProperties()) {
        *error = u"não é um arquivo de áudio que a TagLib leia"_s;
        return false;
    }
    *tags = AudioTags();
    if (TagLib::Tag *tag = ref.tag()) {
        tags->title = text(tag->title());
        tags->artist = text(tag->artist());
        tags->album = text(tag->album());
        tags->genre = text(tag->genre());
        tags->year = int(tag->year());
        tags->track = int(tag->track());
    }
    // The property map supplies fields the generic Tag interface lacks, under TagLib's
    // format-independent key names.
    const TagLib::PropertyMap properties = ref.file()->properties();
    tags->albumArtist = property(properties, "ALBUMARTIST");
    tags->disc = leadingNumber(property(properties, "DISCNUMBER"));
    tags->label = property(properties, "LABEL");
    // Some formats store the label as ORGANIZATION, so it is the fallback when LABEL is missing.
    if (tags->label.isEmpty())
        tags->label = property(properties, "ORGANIZATION");
    tags->musicbrainzAlbumId = property(properties, "MUSICBRAINZ_ALBUMID");
    const TagLib::AudioProperties *audio = ref.audioProperties();
    // audio cannot be null here, because the check above returned early when there were no audio
    // properties.
    tags->seconds = audio->lengthInSeconds();
    tags->bitrateKbps = audio->bitrate();
    tags->sampleRate = audio->sampleRate();
    readEncoding(ref.file(), *tags);
    return true;
}
