// WebP files through libwebp itself, still or animated (the first frame): the SDL_image of this
// system reads only still ones.
#pragma once

#include "platform/d3dx8/byte_reader.h"
#include "platform/d3dx8/load_status.h"
#include "platform/d3dx8/picture.h"

namespace quorvale::d3dx8 {

LoadStatus DecodeWebp(Bytes file, Picture& picture);

}  // namespace quorvale::d3dx8
