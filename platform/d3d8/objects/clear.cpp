#include "platform/d3d8/objects/clear.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "platform/d3d8/objects/pixels.h"

namespace quorvale::d3d8 {
namespace {

constexpr std::uint32_t kDepth24Max = 0xFFFFFF;
constexpr std::uint32_t kDepth16Max = 0xFFFF;

std::uint32_t Quantise(float z, std::uint32_t max) {
  return static_cast<std::uint32_t>(std::lround(static_cast<double>(z) * max));
}

}  // namespace

MaskedValue Compose(MaskedValue first, MaskedValue next) {
  return {(first.value & first.mask & ~next.mask) | (next.value & next.mask),
          first.mask | next.mask};
}

// A whole-word fill writes the first row and copies it into the others: the library's copy runs
// at the memory's speed, which a loop of 32-bit stores does not reach.
void FillRect(PixelBuffer& buffer, const PixelRect& area, MaskedValue fill) {
  if (area.right <= area.left || area.bottom <= area.top) return;
  const auto width = static_cast<std::size_t>(area.right - area.left);
  if (fill.mask == ~0u) {
    std::uint32_t* first = buffer.Row(area.top) + area.left;
    std::fill_n(first, width, fill.value);
    for (int y = area.top + 1; y < area.bottom; ++y) {
      std::memcpy(buffer.Row(y) + area.left, first, width * sizeof(std::uint32_t));
    }
    return;
  }
  const std::uint32_t kept = ~fill.mask;
  const std::uint32_t stored = fill.value & fill.mask;
  for (int y = area.top; y < area.bottom; ++y) {
    std::uint32_t* row = buffer.Row(y) + area.left;
    for (std::size_t x = 0; x < width; ++x) row[x] = (row[x] & kept) | stored;
  }
}

MaskedValue DepthStencilClear(D3DFORMAT format, bool depth, float z, bool stencil,
                              DWORD stencil_value) {
  if (format == D3DFMT_D16) return {Quantise(z, kDepth16Max), depth ? kDepth16Max : 0u};
  const std::uint32_t value = (Quantise(z, kDepth24Max) << 8) | (stencil_value & 0xFF);
  return {value, (depth ? kDepth24Max << 8 : 0u) | (stencil ? 0xFFu : 0u)};
}

std::uint32_t StoredDepth(D3DFORMAT format, std::uint32_t pixel) {
  return format == D3DFMT_D16 ? pixel & kDepth16Max : pixel >> 8;
}

std::uint32_t StoredStencil(D3DFORMAT format, std::uint32_t pixel) {
  return HasStencil(format) ? pixel & 0xFF : 0u;
}

PixelRect Intersect(const D3DRECT& rect, const PixelRect& clip) {
  return {std::max<int>(rect.x1, clip.left), std::max<int>(rect.y1, clip.top),
          std::min<int>(rect.x2, clip.right), std::min<int>(rect.y2, clip.bottom)};
}

}  // namespace quorvale::d3d8
