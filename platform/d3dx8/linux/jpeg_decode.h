// JPEG files through libjpeg itself: the size from its own header parse, checked before any pixel
// memory exists, bounded decoding work, a reduced scale for large photos, and CMYK and YCCK inks
// turned into colours.
#pragma once

#include "platform/d3dx8/byte_reader.h"
#include "platform/d3dx8/jpeg_extent.h"
#include "platform/d3dx8/load_status.h"
#include "platform/d3dx8/picture.h"
#include "platform/d3dx8/picture_sink.h"

namespace quorvale::d3dx8 {

// At the smallest of libjpeg's scales (eighths) that still covers the texture: a large photo is
// never held at its full size, and decoding it costs a fraction of the time.
LoadStatus DecodeJpeg(Bytes file, PictureSink& sink);

}  // namespace quorvale::d3dx8
