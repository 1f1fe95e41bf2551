/*
 * Fills a picture with its own texel indexes and counts those still in place: at size 128, texel
 * (3, 2) gets 2 * 128 + 3 = 259.
 */
#include "tools/frames/identity_picture.h"

#include <cstdint>
#include <numeric>

namespace quorvale::frames {

Image IdentityPicture(int size) {
  Image picture{size, size, std::vector<std::uint32_t>(static_cast<std::size_t>(size) * size)};
  std::iota(picture.pixels.begin(), picture.pixels.end(), std::uint32_t{0});
  return picture;
}

std::size_t TexelsAtTheirStart(const Image& state) {
  std::size_t at_start = 0;
  for (std::size_t i = 0; i < state.pixels.size(); ++i) at_start += state.Rgb(i) == i;
  return at_start;
}

}  // namespace quorvale::frames
