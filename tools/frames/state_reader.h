// Reads what a render target holds, read-only, as the picture's state.
#pragma once

#include <d3d8.h>

#include "tools/frames/image.h"

namespace quorvale::frames {

// False when the surface cannot be described or locked.
bool ReadState(IDirect3DSurface8* surface, Image& state);

}  // namespace quorvale::frames
