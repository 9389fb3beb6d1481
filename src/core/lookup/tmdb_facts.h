#pragma once

#include <QJsonObject>

#include "core/lookup/lookup.h"

// Turns the movie database's replies into the named values the tabs map:
// "title", "original_title", "season", "poster", "synopsis", "cast",
// "credits" and "trailer".
namespace lookup::tmdb {

struct Facts
{
    QJsonObject details; // movie/{id} or tv/{id}, with what was appended
    QJsonObject season;  // tv/{id}/season/{n}, or empty
    Options options;
    QUrl imageBase;
};

Fetched movieValues(const Facts &facts);
Fetched seriesValues(const Facts &facts);

// A country's name in Portuguese from its ISO 3166-1 code, or `fallback`.
QString countryName(const QString &code, const QString &fallback);

} // namespace lookup::tmdb
