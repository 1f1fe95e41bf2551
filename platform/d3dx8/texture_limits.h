// What the device allows a texture to be, read once from its caps.
#pragma once

#include <d3d8.h>

#include <cstdint>

namespace quorvale::d3dx8 {

struct TextureLimits {
  std::uint32_t max_width = 4096;
  std::uint32_t max_height = 4096;
  bool pow2_only = false;
  bool square_only = false;
};

inline TextureLimits LimitsFromCaps(const D3DCAPS8& caps) {
  TextureLimits limits;
  limits.max_width = caps.MaxTextureWidth;
  limits.max_height = caps.MaxTextureHeight;
  limits.pow2_only = (caps.TextureCaps & D3DPTEXTURECAPS_POW2) != 0;
  limits.square_only = (caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) != 0;
  return limits;
}

}  // namespace quorvale::d3dx8
