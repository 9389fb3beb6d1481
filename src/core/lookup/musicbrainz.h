#pragma once

#include <QJsonObject>

#include "core/lookup/lookup.h"

// MusicBrainz for the album, the Cover Art Archive for its cover. Open to
// all, but MusicBrainz asks every client to name itself and a contact in the
// User-Agent and to make at most one request a second: each of its requests
// carries both, and the session spaces them (Request::spacingMs).
namespace lookup::musicbrainz {

inline constexpr int requestSpacingMs = 1000;

// What the member typed, read: a MusicBrainz release address or id (its
// UUID, bare or as "mbid:..."), or "Artist - Album", or an album alone.
struct Query
{
    QString artist;
    QString album;
    QString releaseId;
};
Query parseQuery(const QString &text);

// "RozevuzIdArurora/<the program's version> ( contact )"; the contact from config.ini's
// [fontes] "contato" where the member gives one.
QByteArray userAgent();

const Source &source();

// One track line: "01. Airbag (4:44)"; "2-01. ..." on releases of several discs.
QString trackLine(int disc, int discCount, const QJsonObject &track);

} // namespace lookup::musicbrainz
