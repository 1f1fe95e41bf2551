// The mipmap chain below a texture's top level, each level filtered from the one above.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3dx8/picture.h"

namespace quorvale::d3dx8 {

// The next level down: each axis halved (never below 1), each texel the average of the 2 x 2
// texels above it, channel by channel, rounded to nearest. An odd last row or column is dropped,
// a single one is averaged with itself.
Picture HalfSize(const Picture& level);
// The same into rows of half's size, which may be another level of a texture.
void HalfSizeInto(ConstTexelRows level, TexelRows half);

// levels pictures, the first of which is top.
std::vector<Picture> BuildMipChain(Picture top, std::uint32_t levels);

}  // namespace quorvale::d3dx8
