// Bytes of a file to a picture: BMP through SDL's own loader, PNG, JPEG and TGA through
// SDL_image, chosen by content, whatever the file is called.
#pragma once

#include "platform/d3dx8/byte_reader.h"
#include "platform/d3dx8/load_status.h"
#include "platform/d3dx8/picture.h"
#include "platform/d3dx8/texture_limits.h"

namespace quorvale::d3dx8 {

// Refuses a picture larger than limits allow before decoding it, from its header.
LoadStatus DecodePicture(Bytes file, const TextureLimits& limits, Picture& picture);

}  // namespace quorvale::d3dx8
