// What the window must show: the seed picture magnified four times, and the cat map applied to it.
#pragma once

#include "tests/e2e/picture.h"

namespace quorvale::e2e {

constexpr int kMapSize = 128;
constexpr int kMagnification = 4;
constexpr int kClientSize = kMapSize * kMagnification;

// Texel (i, j) of the result is texel ((2i + j) mod 128, (i + j) mod 128) of the map.
Picture CatMapStep(const Picture& map);

// Pixel (p, q) of the client area is texel (p / 4, q / 4).
Picture Magnified(const Picture& map);

}  // namespace quorvale::e2e
