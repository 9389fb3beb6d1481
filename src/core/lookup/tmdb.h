#pragma once

#include "core/lookup/lookup.h"

// The movie database (TMDB), in Brazilian Portuguese: movies or series.
namespace lookup::tmdb {

enum class Media { Movie, Series };

// What the member typed, read: a title with an optional year ("Cidade de
// Deus 2002", "Cidade de Deus (2002)"), an IMDb id or address ("tt0317248"),
// or a TMDB address or id ("https://www.themoviedb.org/movie/598",
// "tmdb:598"). A bare number is a title: films are called "1917" and "300".
struct Query
{
    enum class Kind { Title, ImdbId, TmdbId };
    Kind kind = Kind::Title;
    QString title;     // Title: without the year
    int year = 0;      // Title: 0 when none was given
    QString id;        // ImdbId ("tt0317248") or TmdbId ("598")
};
Query parseQuery(const QString &text);

// The source for one of the two tabs.
const Source &movieSource();
const Source &seriesSource();

// How a candidate's id is written for the member to name it again
// ("tmdb:598"), which parseQuery() reads back.
QString candidateReference(const Candidate &candidate);

} // namespace lookup::tmdb
