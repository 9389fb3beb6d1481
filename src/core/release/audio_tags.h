#pragma once

#include <QByteArray>
#include <QString>

// What the tags module reads from one audio file: its tags, its length and
// how it is encoded.
struct AudioTags {
    QString title;
    QString artist;
    QString albumArtist;
    QString album;
    QString genre;
    QString label;
    QString musicbrainzAlbumId;
    int year = 0;
    int disc = 0;
    int track = 0;
    int seconds = 0;
    int bitrateKbps = 0;
    int sampleRate = 0;
    int bitsPerSample = 0; // lossless formats only
    bool variableBitrate = false;
    QString codec; // "MP3", "FLAC", "Ogg Vorbis", "AAC", "WMA"
    QByteArray frontCover; // the embedded front cover's bytes, if any
    QString frontCoverMime;
};

// The module's entry: fills `tags` from the file at `path`; false with the
// reason in `error` when the file is no audio file TagLib can read.
using ReadAudioTagsFunction = bool (*)(const QString &path, AudioTags *tags, QString *error);
inline constexpr char readAudioTagsSymbol[] = "rozevuz_read_audio_tags";
