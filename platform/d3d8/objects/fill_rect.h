// Filling a rectangle of a surface with one value under a mask: what a clear writes, whether at
// once or when a deferred clear is finally needed.
#pragma once

#include <cstdint>

#include "platform/d3d8/objects/pixel_rect.h"
#include "platform/d3d8/objects/pixels.h"

namespace quorvale::platform {

// A value to store under a mask: a depth clear keeps the stencil bits, a stencil clear the depth.
struct MaskedValue {
  std::uint32_t value;
  std::uint32_t mask;
};

// The fill that has the same effect as first then next.
MaskedValue Compose(MaskedValue first, MaskedValue next);

// Fills area (inside the buffer, possibly empty) with value under mask.
void FillRect(PixelBuffer& buffer, const PixelRect& area, MaskedValue fill);

inline PixelRect WholeBuffer(const PixelBuffer& buffer) {
  return {0, 0, buffer.width, buffer.height};
}

}  // namespace quorvale::platform
