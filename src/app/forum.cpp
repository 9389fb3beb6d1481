/*
 * Hands the address that address() builds from a path to the URL opener.
 */
#include "forum.h"

#include "effects.h"

namespace forum {

void open(QStringView path)
{
    effects::urls().open(address(path));
}

} // namespace forum
