// Pictures as the end-to-end tests compare them: 0xRRGGBB pixels (alpha 0), rows top to bottom,
// in the picture type the other tests use, so the map's mathematics is written once.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "tests/support/map_facts.h"
#include "tests/support/pixels.h"
#include "tests/support/scratch_folder.h"

namespace quorvale::e2e {

// The shared support, and the clock, under the short names every end-to-end test uses.
using std::chrono::milliseconds;
using std::chrono::steady_clock;
using testing::Pixels;
using testing::ReadFile;
using testing::ScratchFolder;
using testing::WriteFile;

constexpr int kMapSize = testing::kWindowMapSize;
constexpr int kMagnification = testing::kWindowScale;
constexpr int kClientSize = kMapSize * kMagnification;

// The signature and header chunk of a 128 x 128 RGB PNG, its checksum broken ("BAD!"): the start
// of a file that looks like a picture until it is decoded.
std::string PngHeaderOf128By128();

// The picture in a BMP file (decoded by SDL), or empty if it cannot be read.
std::optional<Pixels> LoadBmp(const std::string& path);

}  // namespace quorvale::e2e
