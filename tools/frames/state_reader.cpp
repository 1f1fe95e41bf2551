/*
 * Copies a Direct3D 8 surface into an Image through a read-only lock; a failed call returns false
 * before the image is touched.
 */
#include "tools/frames/state_reader.h"

#include <algorithm>
#include <cstddef>

namespace quorvale::frames {

bool ReadState(IDirect3DSurface8* surface, Image& state) {
  D3DSURFACE_DESC desc{};
  if (surface == nullptr || FAILED(surface->GetDesc(&desc))) return false;
  D3DLOCKED_RECT locked{};
  if (FAILED(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY))) return false;
  state.width = static_cast<int>(desc.Width);
  state.height = static_cast<int>(desc.Height);
  state.pixels.resize(static_cast<std::size_t>(desc.Width) * desc.Height);
  for (int y = 0; y < state.height; ++y) {
    // Pitch counts bytes and may exceed width * 4, so the step is taken on a char pointer and the
    // rows land packed, without padding.
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const char*>(locked.pBits) + static_cast<std::ptrdiff_t>(y) * locked.Pitch);
    std::copy_n(row, state.width,
                state.pixels.begin() + static_cast<std::ptrdiff_t>(y) * state.width);
  }
  surface->UnlockRect();
  return true;
}

}  // namespace quorvale::frames
