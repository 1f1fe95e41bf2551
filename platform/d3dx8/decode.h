// Bytes of a file to a picture, by each platform's decoders, for the kinds that formats/ does not
// decode: on Linux (linux/decode.cpp) BMP through SDL's own loader, GIF through SDL_image, and PNG,
// JPEG and WebP through libpng, libjpeg and libwebp; on Windows (windows/wic_decode.cpp) through
// the Windows Imaging Component.
#pragma once

#include <functional>

#include "platform/d3dx8/byte_reader.h"
#include "platform/d3dx8/header_check.h"
#include "platform/d3dx8/load_status.h"
#include "platform/d3dx8/picture.h"
#include "platform/d3dx8/texture_size.h"

namespace quorvale::d3dx8 {

// The size of the texture a picture of the given size becomes. A decoder that can decode at a
// reduced scale (JPEG's) decodes at the smallest that still covers it, so that a large photo never
// exists in memory at its full size.
using TextureSizeFor = std::function<TextureSize(TextureSize own)>;

// Decodes a file that CheckPictureHeader has passed as kind; refuses a picture beyond the decode
// budget before it allocates its texels. own is the file's own size, which the picture may be
// smaller than.
LoadStatus DecodePicture(Bytes file, PictureKind kind, const TextureSizeFor& size_for,
                         Picture& picture, TextureSize& own);

}  // namespace quorvale::d3dx8
