#pragma once

#include <QList>
#include <QString>

#include "core/bbcode.h"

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
};

Html render(const bbcode::Document &doc);

// The resource name of image `index` in the HTML, and back.
QString imageName(qsizetype index);
qsizetype imageIndex(const QString &resourceName); // -1 when it is not one

// The widest an image of this role is shown; a narrower one keeps its size.
int maxImageWidth(ImageRole role);

} // namespace preview
