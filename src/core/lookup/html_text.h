#pragma once

#include <QString>

// The HTML that the stores and book databases write in their descriptions,
// read as plain lines for a memo: paragraphs, breaks, headings and list
// items become lines, tags go, entities are decoded. A bracket written as an
// entity stays as written, so that no decoded text turns into a forum tag.
namespace lookup::html {

// The lines joined by "\n", each trimmed; an empty line only where a
// paragraph ends and more text follows.
QString plainText(const QString &html);

// Only the entities decoded ("&amp;" → "&", "&#233;" → "é").
QString decodeEntities(const QString &text);

} // namespace lookup::html
