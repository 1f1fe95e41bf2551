// Pictures as the end-to-end tests compare them: 0xRRGGBB pixels (alpha 0), rows top to bottom,
// in the picture type the other tests use, so the map's mathematics is written once.
#pragma once

#include <optional>
#include <string>

#include "tests/support/pixels.h"

namespace quorvale::e2e {

using testing::Pixels;

constexpr int kMapSize = 128;
constexpr int kMagnification = 4;
constexpr int kClientSize = kMapSize * kMagnification;

// The picture in a BMP file (decoded by SDL), or empty if it cannot be read.
std::optional<Pixels> LoadBmp(const std::string& path);

}  // namespace quorvale::e2e
