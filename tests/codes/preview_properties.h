#pragma once

#include <QByteArray>
#include <QString>

// What the preview's rendering keeps for any bytes at all, read as a post:
// it ends (no recursion over the tags, so no nesting exhausts the stack),
// the rich text is one whole page, no tag nests deeper than the preview
// gives Qt's layout, and every image the HTML names is in the list.
// Returns an empty string, or what went wrong.
QString checkPreviewProperties(const QByteArray &bytes);
