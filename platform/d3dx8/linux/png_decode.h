// PNG files through libpng itself: its own reason for a damaged file kept in the line, and the
// rows decoded straight into the picture, so that a large one is held once, not three times.
#pragma once

#include "platform/d3dx8/byte_reader.h"
#include "platform/d3dx8/load_status.h"
#include "platform/d3dx8/picture.h"

namespace quorvale::d3dx8 {

LoadStatus DecodePng(Bytes file, Picture& picture);

}  // namespace quorvale::d3dx8
