// Clearing: filling rectangles of the render target with a colour and of the depth buffer with a
// depth and stencil value, each as one value under a mask, whether at once or when a deferred
// clear of a whole surface is finally needed (see Surface::ClearWhole).
#pragma once

#include <d3d8.h>

#include <cstdint>

#include "platform/d3d8/objects/pixels.h"

namespace quorvale::d3d8 {

// A value to store under a mask: a depth clear keeps the stencil bits, a stencil clear the depth.
struct MaskedValue {
  std::uint32_t value;
  std::uint32_t mask;
};

// The fill that has the same effect as first then next.
MaskedValue Compose(MaskedValue first, MaskedValue next);

// Fills area (inside the buffer, possibly empty) with value under mask.
void FillRect(PixelBuffer& buffer, const PixelRect& area, MaskedValue fill);

// D24S8 keeps depth in the top 24 bits and stencil in the low 8; D16 keeps depth alone.
MaskedValue DepthStencilClear(D3DFORMAT format, bool depth, float z, bool stencil,
                              DWORD stencil_value);
std::uint32_t StoredDepth(D3DFORMAT format, std::uint32_t pixel);    // in the format's steps
std::uint32_t StoredStencil(D3DFORMAT format, std::uint32_t pixel);  // 0 without stencil

// The part of rect inside clip; empty (right <= left or bottom <= top) when they do not meet.
PixelRect Intersect(const D3DRECT& rect, const PixelRect& clip);

}  // namespace quorvale::d3d8
