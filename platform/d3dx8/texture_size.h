// The size of a texture's top level and the length of its mipmap chain, as asked for and as the
// device allows.
#pragma once

#include <d3d8.h>

#include <cstdint>

#include "platform/d3dx8/texture_limits.h"

namespace quorvale::d3dx8 {

struct TextureSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  friend bool operator==(const TextureSize&, const TextureSize&) = default;
};

// asked 0 or D3DX_DEFAULT takes the picture's own size along that axis.
TextureSize ChooseTextureSize(TextureSize picture, TextureSize asked, const TextureLimits& limits);

// Levels halve each axis (never below 1) until both reach 1.
std::uint32_t FullChainLength(TextureSize top);
// asked 0 or D3DX_DEFAULT is the full chain; more levels than the full chain are not made.
std::uint32_t ChooseLevelCount(TextureSize top, UINT asked);

}  // namespace quorvale::d3dx8
