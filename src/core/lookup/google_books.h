#pragma once

#include "core/lookup/lookup.h"

// Google Books: a book by title and author, or by ISBN; editions in
// Portuguese first. Open to all: no key.
namespace lookup::googlebooks {

// What the member typed, read: an ISBN of 10 or 13 digits, with or without
// hyphens and spaces ("978-85-359-0277-1", "isbn:8535902775"); a Google
// Books id or address ("googlebooks:zyTCAlFPjgYC",
// "https://books.google.com/books?id=zyTCAlFPjgYC"); else a title, with the
// author after a " / " where the member gives one ("Dom Casmurro / Machado").
struct Query
{
    enum class Kind { Words, Isbn, VolumeId };
    Kind kind = Kind::Words;
    QString title;  // Words
    QString author; // Words: empty when none was given
    QString id;     // the ISBN's digits, or the volume id
};
Query parseQuery(const QString &text);

const Source &source();

// The book's genre in Portuguese from a Google Books category ("Fiction",
// "Fiction / Romance / General", "Biography & Autobiography / Artists"): the
// subject's usual Portuguese name, the more specific one where there is one;
// a category already in Portuguese stays. Empty for one it does not know,
// which the member then writes.
QString genreInPortuguese(const QString &category);

} // namespace lookup::googlebooks
