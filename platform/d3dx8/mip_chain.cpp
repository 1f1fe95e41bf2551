/*
 * Halves pictures repeatedly: HalfSizeInto filters bare rows, HalfSize gives it a new picture to
 * fill, and BuildMipChain feeds each result back in.
 */
#include "platform/d3dx8/mip_chain.h"

#include <algorithm>

namespace quorvale::d3dx8 {

namespace {

std::uint32_t Channel(std::uint32_t texel, int shift) { return (texel >> shift) & 0xFFu; }

// The 2 added to each sum rounds to nearest: 0, 0, 1, 1 gives 4 / 4 = 1. Four times 255 gives 1022
// / 4 = 255, so no channel spills into the next.
std::uint32_t Average(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  std::uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t sum =
        Channel(a, shift) + Channel(b, shift) + Channel(c, shift) + Channel(d, shift) + 2;
    result |= (sum / 4) << shift;
  }
  return result;
}

}  // namespace

void HalfSizeInto(ConstTexelRows level, TexelRows half) {
  for (std::uint32_t y = 0; y < half.height; ++y) {
    // The clamp matters when an axis is 1: rows 0 and 1 both become row 0, so nothing past the end
    // is read.
    const std::uint32_t* row0 = level.Row(std::min(2 * y, level.height - 1));
    const std::uint32_t* row1 = level.Row(std::min(2 * y + 1, level.height - 1));
    std::uint32_t* out = half.Row(y);
    for (std::uint32_t x = 0; x < half.width; ++x) {
      const std::uint32_t x0 = std::min(2 * x, level.width - 1);
      const std::uint32_t x1 = std::min(2 * x + 1, level.width - 1);
      out[x] = Average(row0[x0], row0[x1], row1[x0], row1[x1]);
    }
  }
}

Picture HalfSize(const Picture& level) {
  Picture half = BlankPicture(std::max<std::uint32_t>(level.width / 2, 1),
                              std::max<std::uint32_t>(level.height / 2, 1));
  HalfSizeInto(RowsOf(level), RowsOf(half));
  return half;
}

std::vector<Picture> BuildMipChain(Picture top, std::uint32_t levels) {
  std::vector<Picture> chain;
  chain.reserve(levels);
  // top goes in whatever levels says, so 0 also gives one picture.
  chain.push_back(std::move(top));
  while (chain.size() < levels) chain.push_back(HalfSize(chain.back()));
  return chain;
}

}  // namespace quorvale::d3dx8
