#pragma once

#include "core/upload/image_host.h"

namespace upload {

// Catbox: anonymous; the reply is the address alone.
const ImageHost &catbox();

} // namespace upload
