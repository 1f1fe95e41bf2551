// Bytes of a file to a picture, by each platform's decoders, for the kinds that formats/ does not
// decode: on Linux (linux/decode.cpp) BMP through SDL's own loader, PNG through SDL_image and JPEG
// through libjpeg; on Windows (windows/wic_decode.cpp) through the Windows Imaging Component.
#pragma once

#include "platform/d3dx8/byte_reader.h"
#include "platform/d3dx8/header_check.h"
#include "platform/d3dx8/load_status.h"
#include "platform/d3dx8/picture.h"
#include "platform/d3dx8/texture_limits.h"

namespace quorvale::d3dx8 {

// Decodes a file that CheckPictureHeader has passed as kind; refuses a picture larger than limits
// allow before it allocates its texels.
LoadStatus DecodePicture(Bytes file, PictureKind kind, const TextureLimits& limits,
                         Picture& picture);

}  // namespace quorvale::d3dx8
