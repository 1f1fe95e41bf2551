// Bytes of a file to a picture, by each platform's decoders, for the kinds that formats/ does not
// decode: on Linux (linux/decode.cpp) BMP through SDL's own loader, GIF through SDL_image, and PNG,
// JPEG and WebP through libpng, libjpeg and libwebp; on Windows (windows/wic_decode.cpp) through
// the Windows Imaging Component.
#pragma once

#include "platform/d3dx8/byte_reader.h"
#include "platform/d3dx8/header_check.h"
#include "platform/d3dx8/load_status.h"
#include "platform/d3dx8/picture_sink.h"

namespace quorvale::d3dx8 {

// Decodes a file that CheckPictureHeader has passed as kind into sink; refuses a picture beyond
// the decode budget before it allocates its texels.
LoadStatus DecodePicture(Bytes file, PictureKind kind, PictureSink& sink);

}  // namespace quorvale::d3dx8
