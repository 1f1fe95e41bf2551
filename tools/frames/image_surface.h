// An image seen as an SDL surface, for blitting and saving.
#pragma once

#include "tools/frames/image.h"
#include "tools/frames/sdl_ptr.h"

namespace quorvale::frames {

// A surface over the image's own pixels (not a copy), so it must not outlive image. Null, with
// SDL_GetError set, when SDL cannot make one.
SurfacePtr WrapImage(const Image& image);

}  // namespace quorvale::frames
