/*
 * Computes the expected pictures one pixel at a time into new pictures, leaving the source
 * unchanged.
 */
#include "tests/e2e/cat_map_pictures.h"

namespace quorvale::e2e {

Picture CatMapStep(const Picture& map) {
  Picture stepped{kMapSize, kMapSize, std::vector<std::uint32_t>(kMapSize * kMapSize)};
  for (int j = 0; j < kMapSize; ++j) {
    for (int i = 0; i < kMapSize; ++i) {
      // Texel (100, 50) comes from (250 % 128, 150 % 128) = (122, 22).
      stepped.pixels[static_cast<std::size_t>(j) * kMapSize + i] =
          map.At((2 * i + j) % kMapSize, (i + j) % kMapSize);
    }
  }
  return stepped;
}

Picture Magnified(const Picture& map) {
  Picture shown{kClientSize, kClientSize, std::vector<std::uint32_t>(kClientSize * kClientSize)};
  for (int q = 0; q < kClientSize; ++q) {
    for (int p = 0; p < kClientSize; ++p) {
      // Integer division repeats each texel: p from 4 to 7 all read column 1.
      shown.pixels[static_cast<std::size_t>(q) * kClientSize + p] =
          map.At(p / kMagnification, q / kMagnification);
    }
  }
  return shown;
}

}  // namespace quorvale::e2e
