#pragma once

#include <QJsonObject>

#include "core/lookup/lookup.h"

// The Steam store, in Brazilian Portuguese: a game by name, store address or
// app id. Open to all: no key.
namespace lookup::steam {

// What the member typed, read: a store address
// ("https://store.steampowered.com/app/620/Portal_2/"), "steam:620" or a bare
// number (an app id, else a name: the search tries both), or a name.
struct Query
{
    QString name;  // empty for an address or "steam:N"
    QString appId; // empty for a name that is no number
};
Query parseQuery(const QString &text);

const Source &source();

// The store's details of one game (appdetails' "data"), as named values.
Fetched valuesOf(const QJsonObject &data);

} // namespace lookup::steam
