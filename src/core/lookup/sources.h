#pragma once

#include <QList>
#include <QString>

#include "core/lookup/lookup.h"

namespace lookup {

// Every source the program knows, in one list (sources.cpp): the tabs'
// tables name them by id, the Formulário menu has a key item for each
// service that wants a key, and the lookup command and window find them
// here. A new source is its class and its line in that list.
const QList<const Source *> &sources();

// The source a tab names in its table ("tmdb-movie"), or nullptr.
const Source *findSource(const QString &id);

// The sources whose service wants a key, one per key (the movie and the
// series sources share TMDB's), in the list's order.
QList<const Source *> keyedSources();

} // namespace lookup
