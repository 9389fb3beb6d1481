#pragma once

#include "core/release/release_facts.h"

// A release's audio files read through the tags module (TagLib), opened the
// first time a release has an audio file: every track in disc and track
// order, and what the album's tags say as a whole.
class AlbumReleaseReader : public release::ReleaseReader
{
public:
    void read(release::ReleaseFacts &facts) override;
};

namespace release {

// The album's track list as the album lookup writes it: "01. Título (3:46)",
// "2-01. Título (3:46)" on an album of several discs.
QString trackListText(const QList<TrackFacts> &tracks, int discs);

// The audio files of a listing, by extension.
QList<ReleaseFile> audioFiles(const ReleaseListing &listing);

} // namespace release
