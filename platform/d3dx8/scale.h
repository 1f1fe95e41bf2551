// Resizing a picture with a linear filter, for devices that take only some sizes.
#pragma once

#include "platform/d3dx8/load_status.h"
#include "platform/d3dx8/picture.h"
#include "platform/d3dx8/texture_size.h"

namespace quorvale::d3dx8 {

// picture becomes itself resized to size; one already of that size is left as it is.
LoadStatus ScaleLinear(Picture& picture, TextureSize size);

}  // namespace quorvale::d3dx8
