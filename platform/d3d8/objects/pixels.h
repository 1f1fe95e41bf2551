// The memory of one surface: 32-bit pixels, rows top to bottom, no padding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <vector>

namespace quorvale::platform {

struct PixelBuffer {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  std::uint32_t* Row(int y) { return pixels.data() + static_cast<std::ptrdiff_t>(y) * width; }
  const std::uint32_t* Row(int y) const {
    return pixels.data() + static_cast<std::ptrdiff_t>(y) * width;
  }
  std::uint32_t& At(int x, int y) { return Row(y)[x]; }
  std::uint32_t At(int x, int y) const { return Row(y)[x]; }
};

// A zeroed buffer, or nothing when memory runs out.
inline std::optional<PixelBuffer> AllocatePixels(int width, int height) {
  try {
    PixelBuffer buffer{width, height, {}};
    buffer.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0u);
    return buffer;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

}  // namespace quorvale::platform
