#pragma once

#include "core/upload/image_host.h"

namespace upload {

// ImgBB: wants a key; the reply is JSON.
const ImageHost &imgbb();

} // namespace upload
