// A rectangle of whole pixels, as draws are clipped and clears are filled.
#pragma once

#include <d3d8.h>

namespace quorvale::platform {

// Pixels [left, right) x [top, bottom).
struct PixelRect {
  int left, top, right, bottom;
};

inline PixelRect ViewportRect(const D3DVIEWPORT8& viewport) {
  const auto left = static_cast<int>(viewport.X);
  const auto top = static_cast<int>(viewport.Y);
  return {left, top, left + static_cast<int>(viewport.Width),
          top + static_cast<int>(viewport.Height)};
}

}  // namespace quorvale::platform
