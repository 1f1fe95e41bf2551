/*
 * Packs the rows of a locked surface into Pixels, whose width and height the caller must have set.
 */
#include <cstring>

#include "tools/conformance/read_back.h"

namespace quorvale::conformance {

void CopyLocked(const D3DLOCKED_RECT& locked, Pixels& pixels) {
  pixels.texels.resize(static_cast<std::size_t>(pixels.width) * pixels.height);
  for (UINT y = 0; y < pixels.height; ++y) {
    // Rows start Pitch bytes apart, which can be more than width * 4, so one copy of the whole
    // block would not do.
    std::memcpy(
        &pixels.texels[static_cast<std::size_t>(y) * pixels.width],
        static_cast<const char*>(locked.pBits) + static_cast<std::ptrdiff_t>(y) * locked.Pitch,
        static_cast<std::size_t>(pixels.width) * 4);
  }
}

}  // namespace quorvale::conformance
