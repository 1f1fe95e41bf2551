// PNG files through libpng itself: its own reason for a damaged file kept in the line, and the
// rows decoded straight into the texture, so that a large picture is never held whole.
#pragma once

#include "platform/d3dx8/byte_reader.h"
#include "platform/d3dx8/load_status.h"
#include "platform/d3dx8/picture_sink.h"

namespace quorvale::d3dx8 {

LoadStatus DecodePng(Bytes file, PictureSink& sink);

}  // namespace quorvale::d3dx8
