#pragma once

#include "core/release/release_facts.h"

// A book's or magazine's file read through the document modules: a PDF
// through Poppler, an EPUB, CBZ or CBR through libarchive, each opened the
// first time a release has such a file. The first such file in name order
// is read; an ISBN in its identifiers or first pages becomes the release's.
class BookReleaseReader : public release::ReleaseReader
{
public:
    void read(release::ReleaseFacts &facts) override;
};
