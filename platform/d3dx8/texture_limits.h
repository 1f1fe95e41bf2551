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

// The decode budget: what the loader decodes at all, whatever the device takes (a larger picture
// is scaled down to the device's largest texture). It is set by memory, not by the device: a
// picture that is not decoded at a reduced scale holds four bytes a pixel, so the budget's 16384 x
// 16384 is 1 GiB of texels, and it takes every photo of today's phones and cameras, 200-megapixel
// ones included. Wider or taller than 65535 is no photo but a file made to ask for memory.
constexpr std::uint64_t kDecodeBudgetPixels = std::uint64_t{16384} * 16384;
constexpr std::uint64_t kDecodeBudgetSide = 65535;

// An empty picture is no picture; one beyond the decode budget is refused as too large.
LoadStatus CheckDeclaredSize(std::uint64_t width, std::uint64_t height);

}  // namespace quorvale::d3dx8
