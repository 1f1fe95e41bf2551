// A decoded picture: 32-bit A8R8G8B8 texels, row by row, top row first, packed (pitch = width);
// and rows of texels that live elsewhere, such as a locked level of a texture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorvale::d3dx8 {

struct Picture {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint32_t> texels;

  std::uint32_t At(std::uint32_t x, std::uint32_t y) const {
    return texels[static_cast<std::size_t>(y) * width + x];
  }
  std::uint32_t& At(std::uint32_t x, std::uint32_t y) {
    return texels[static_cast<std::size_t>(y) * width + x];
  }
};

// Throws std::bad_alloc when memory runs out; the entry point turns that into E_OUTOFMEMORY.
inline Picture BlankPicture(std::uint32_t width, std::uint32_t height) {
  Picture picture;
  picture.width = width;
  picture.height = height;
  picture.texels.assign(static_cast<std::size_t>(width) * height, 0u);
  return picture;
}

// Rows of width texels, pitch texels apart.
template <class Texel>
struct Rows {
  Texel* first = nullptr;
  std::size_t pitch = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;

  Texel* Row(std::uint32_t y) const { return first + static_cast<std::size_t>(y) * pitch; }
};
using TexelRows = Rows<std::uint32_t>;
using ConstTexelRows = Rows<const std::uint32_t>;

inline TexelRows RowsOf(Picture& picture) {
  return {picture.texels.data(), picture.width, picture.width, picture.height};
}
inline ConstTexelRows RowsOf(const Picture& picture) {
  return {picture.texels.data(), picture.width, picture.width, picture.height};
}

}  // namespace quorvale::d3dx8
