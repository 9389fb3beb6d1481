#pragma once

#include <QString>

#include "core/release/release_facts.h"
#include "core/release/release_fields.h"

// A release's video files read through the MediaInfo library: each file's
// video, audio and subtitle streams (codec, language, size, display aspect,
// frame rate). The library is loaded the first time a release has a video
// file; without it the facts say which library is missing.
class MediaInfoReleaseReader : public release::ReleaseReader
{
public:
    explicit MediaInfoReleaseReader(QString libraryFileName);
    void read(release::ReleaseFacts &facts) override;

private:
    QString m_libraryFileName;
};

// The readers a kind of release is read with: MediaInfo for the video tabs,
// the tags module for an album, the document modules for a book or magazine.
release::ReleaseReaders releaseReadersFor(release::ReleaseKind kind);
