#pragma once

#include <QList>
#include <QString>

#include "core/release/release_facts.h"

struct TabDef;

// What a release's files give each release tab: the values for its fields
// and the search its lookup is offered with.
namespace release {

enum class ReleaseKind { None, Video, Software, Game, Music, Book, Magazine };

// The kind of release a tab posts; None for the news and the portal.
ReleaseKind releaseKindOf(const TabDef &tab);

struct FieldValue {
    QString field;
    QString value;
    // Offered but never ticked by default (an NFO's text for the notes).
    bool offerOnly = false;
};

// The fields the facts fill on `tab`, in the tab's order. A drop-down list
// gets the item that names the value where one does (the quality list always
// an item), else the value as text; a radio gets "sim". Fields the files say
// nothing about are not in the list.
QList<FieldValue> releaseFieldValues(const TabDef &tab, const ReleaseFacts &facts);

// The search the tab's lookup is offered with: by id where an id was read
// ("tt0133093", "tmdb:603", "mbid:…", "isbn:…"), else the title (and year);
// empty for a tab without a lookup or when nothing was read.
QString lookupQueryOf(const TabDef &tab, const ReleaseFacts &facts);

// A picture the files hold for the tab's poster or cover field: an album's
// embedded front cover, a book's or magazine's cover (a PDF's first page,
// rendered). Empty bytes when the files hold none or the tab has no such
// field.
struct ReleaseCover {
    QByteArray bytes;
    QString field;  // "edt_postermusica"
    QString suffix; // the picture's file extension by its type: "jpg", "png"
};
ReleaseCover releaseCoverOf(const TabDef &tab, const ReleaseFacts &facts);

// The video files of a listing (by extension) and their parts: "CD1" and
// "CD2" in the files' or folders' names make 2; 0 when the names say none.
QList<ReleaseFile> videoFiles(const ReleaseListing &listing);
int videoParts(const ReleaseListing &listing);

} // namespace release
