/*
 * Copies a surface's texels into a tightly packed Pixels, row by row, and releases the lock once
 * the copy is done.
 */
#include "tests/support/surface_pixels.h"

#include <cstddef>

namespace quorvale::testing {

Pixels ReadSurface(IDirect3DSurface8* surface) {
  D3DSURFACE_DESC desc{};
  if (surface == nullptr || FAILED(surface->GetDesc(&desc))) return {};
  D3DLOCKED_RECT locked{};
  if (FAILED(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY))) return {};
  Pixels pixels{static_cast<int>(desc.Width), static_cast<int>(desc.Height), {}};
  for (int y = 0; y < pixels.height; ++y) {
    // Pitch counts bytes and may exceed width * 4, so each row is found by byte arithmetic before
    // the cast to 32-bit texels.
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const char*>(locked.pBits) + static_cast<std::ptrdiff_t>(y) * locked.Pitch);
    pixels.values.insert(pixels.values.end(), row, row + pixels.width);
  }
  surface->UnlockRect();
  return pixels;
}

}  // namespace quorvale::testing
