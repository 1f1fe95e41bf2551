// A picture as the device keeps it: 32-bit X8R8G8B8 pixels, rows top to bottom, no padding. The
// top byte plays no part in what is shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorvale::frames {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  std::uint32_t Rgb(std::size_t index) const { return pixels[index] & 0xFFFFFFu; }
};

}  // namespace quorvale::frames
