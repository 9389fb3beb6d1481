/*
 * Builds the page's address and hands it to the replaceable URL opener.
 */
#include "ui/forum_link.h"

#include "core/post/forum.h"
#include "ui/effects.h"

namespace forum {

void open(QStringView path)
{
    effects::urls().open(address(path));
}

} // namespace forum
