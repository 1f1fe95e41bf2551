// What the device allows a texture to be, read once from its caps, and what the loader is willing
// to decode at all.
#pragma once

#include <d3d8.h>

#include <cstdint>

#include "platform/d3dx8/load_status.h"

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

// The size a header declares, read without decoding.
struct DeclaredSize {
  std::uint64_t width = 0;
  std::uint64_t height = 0;
};

// An empty picture is no picture; one larger than the device takes is refused as too large.
LoadStatus CheckDeclaredSize(std::uint64_t width, std::uint64_t height,
                             const TextureLimits& limits);

}  // namespace quorvale::d3dx8
