/*
 * Holds the single ordered registry of lookup sources, built on first use from each module's
 * static source object. findSource searches it by id, and keyedSources keeps only the first source
 * for each key name, so the TMDB movie and series sources give one entry.
 */
#include "core/lookup/sources.h"

#include "core/lookup/google_books.h"
#include "core/lookup/musicbrainz.h"
#include "core/lookup/steam.h"
#include "core/lookup/tmdb.h"

namespace lookup {

const QList<const Source *> &sources()
{
    static const QList<const Source *> all{
        &tmdb::movieSource(),
        &tmdb::seriesSource(),
        &musicbrainz::source(),
        &steam::source(),
        &googlebooks::source(),
    };
    return all;
}

const Source *findSource(const QString &id)
{
    for (const Source *source : sources()) {
        if (source->id() == id)
            return source;
    }
    return nullptr;
}

QList<const Source *> keyedSources()
{
    QList<const Source *> keyed;
    QStringList keys;
    for (const Source *source : sources()) {
        // A source with no key name, or whose key an earlier source already claimed, is left out.
        if (source->keyName().isEmpty() || keys.contains(source->keyName()))
            continue;
        keys.append(source->keyName());
        keyed.append(source);
    }
    return keyed;
}

} // namespace lookup
