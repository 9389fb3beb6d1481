#pragma once

#include <QString>
#include <QStringView>
#include <QUrl>

#include "core/lookup/lookup.h"

// What a service sends is checked before it reaches a field: a service is
// outside the member's hands, and its text goes into the post as it stands.
namespace lookup {

// The text without control characters: a line break stays one (LF; the CR
// of a CR LF goes, as the values' lines are joined by LF) and a tab stays; a
// bare CR, NUL, ESC, BEL, BS, DEL and the C1 controls go.
QString withoutControlCharacters(QStringView text);

// The first forum tag in the text ("[/td2col]", "[url=...]"): a tag the
// forum knows, opening or closing; empty when there is none.
QString firstForumTag(QStringView text);

// Whether `text` is an address a post may carry: an http or https URL with a
// host and without brackets, blanks or control characters.
bool isWebAddress(QStringView text);

// Checks a fetched candidate's values in place: control characters dropped
// from every one; an address (poster, cover, header, site, screenshots) that
// is no web address, and a trailer that is not one YouTube key, left out
// with a note. (A value holding forum tags is the fill's to warn about.)
void checkFetched(Fetched &fetched);

// Whether the text is the trailer the program writes: one YouTube key in
// its tag.
bool isTrailer(QStringView text);

// The same for the candidates of a search: their texts without control
// characters, a thumbnail that is no web address dropped.
void checkCandidates(QList<Candidate> &candidates);

} // namespace lookup
