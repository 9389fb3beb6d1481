#pragma once

#include <QList>
#include <QString>

#include <functional>

#include "core/bbcode/bbcode.h"

// The preview of a post as Qt rich text (HTML that QTextDocument reads): each
// tag shown by the role the templates give it, the findings of the tag check
// marked in red where they stand, images left to be loaded by address.
namespace preview {

// Where an image stands, which sets the width it is shown at.
enum class ImageRole { Poster, Shot, Shot2, Img };

struct Image
{
    QString address;
    ImageRole role;
};

struct Html
{
    QString html;
    // The images in the order the post shows them; the HTML names each by
    // imageName(index).
    QList<Image> images;
    bool cut = false; // the post goes on past `upTo`
    bool stopped = false; // `stop` said so before the end: the HTML shows a part
};

// The preview shows a post up to this many characters, twice the forum's
// usual limit: laying out more would hold up the window (seconds per
// megabyte, measured), for a post the forum would refuse anyway.
inline constexpr qsizetype shownCharacters = 128 * 1024;

// The deepest nesting of tags that reaches Qt's rich text: its layout recurses
// over the levels (thousands of them exhaust the window's stack), and no post
// needs more. Deeper tags show their content flat, with a note at the end.
inline constexpr int maxShownDepth = 40;
// Of those, the levels that are tables (the post's table, a quote): Qt lays a
// table inside a table out twice over, so each level doubles the time
// (measured: 10 levels 0.14 s, 16 levels 8.6 s).
inline constexpr int maxTableDepth = 8;
// The tag check's findings the preview marks in the text and lists below it;
// a post with more findings than this has bigger trouble.
inline constexpr int shownFindings = 2000;

// The rich text of the post's first `upTo` characters (all of it when
// negative); a tag that starts there or later is left out.
// `stop`, when given, is asked now and then whether to give up (the window
// closed, the time ran out); the HTML then ends where it stopped.
Html render(const bbcode::Document &doc, qsizetype upTo = -1, const std::function<bool()> &stop = {});

// The resource name of image `index` in the HTML, and back.
QString imageName(qsizetype index);
qsizetype imageIndex(const QString &resourceName); // -1 when it is not one

// The widest an image of this role is shown; a narrower one keeps its size.
int maxImageWidth(ImageRole role);

} // namespace preview
