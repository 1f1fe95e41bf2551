#include "platform/d3d8/objects/fill_rect.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace quorvale::platform {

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

}  // namespace quorvale::platform
