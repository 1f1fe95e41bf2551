// Clearing: filling rectangles of the render target with a colour and of the depth buffer with a
// depth and stencil value. A clear of a whole surface is deferred (see Surface::ClearWhole).
#pragma once

#include <d3d8.h>

#include <cstdint>

#include "platform/d3d8/objects/fill_rect.h"
#include "platform/d3d8/objects/pixel_rect.h"

namespace quorvale::platform {

// D24S8 keeps depth in the top 24 bits and stencil in the low 8; D16 keeps depth alone.
MaskedValue DepthStencilClear(D3DFORMAT format, bool depth, float z, bool stencil,
                              DWORD stencil_value);
std::uint32_t StoredDepth(D3DFORMAT format, std::uint32_t pixel);    // in the format's steps
std::uint32_t StoredStencil(D3DFORMAT format, std::uint32_t pixel);  // 0 without stencil

// The part of rect inside clip; empty (right <= left or bottom <= top) when they do not meet.
PixelRect Intersect(const D3DRECT& rect, const PixelRect& clip);

}  // namespace quorvale::platform
