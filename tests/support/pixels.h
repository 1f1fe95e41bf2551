// Pictures for the tests: one type for what a test makes, what the device drew and what a window
// showed, the exact maps they are checked against, and the one way a failed comparison is left
// behind to be looked at. Colours are A8R8G8B8 (0x00RRGGBB where a window was read).
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace quorvale::testing {

// A packed picture, row by row, top row first.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> values;
  std::uint32_t At(int x, int y) const { return values[static_cast<std::size_t>(y) * width + x]; }
  std::uint32_t& At(int x, int y) { return values[static_cast<std::size_t>(y) * width + x]; }
  friend bool operator==(const Pixels&, const Pixels&) = default;
};
// For failure messages: the size, and the first pixels in hex.
void PrintTo(const Pixels& pixels, std::ostream* out);

Pixels Filled(int width, int height, std::uint32_t colour = 0xFF000000u);
// Random values, alpha included.
Pixels RandomPixels(int width, int height, std::uint32_t seed);
// Opaque pictures: random colours, or a different colour for every pixel.
Pixels RandomOpaquePixels(int width, int height, std::uint32_t seed);
Pixels UniqueColourPixels(int width, int height);

// The mathematics the device must reproduce exactly.
Pixels CatMapStep(const Pixels& source);  // dst(i,j) = src((2i+j) mod n, (i+j) mod n)
Pixels Magnify(const Pixels& source, int factor);
// Pixel (i,j) takes the texel under its centre: ((i + 1/2) W / w, (j + 1/2) H / h), rounded down.
Pixels PointSample(const Pixels& source, int width, int height);
Pixels OpaqueRgb(const Pixels& pixels);  // alpha forced to 0xFF, for X8R8G8B8 targets

// The one comparison of pictures, exact: empty when equal; otherwise how they differ, with the
// pictures left behind as $TMPDIR/quorvale-test-pictures/<suite>.<test>-<name>-<which>.bmp, which
// being actual, expected and difference (red where they differ, the expected dimmed elsewhere).
// Use it as EXPECT_EQ(Difference(actual, expected, "name"), "").
std::string Difference(const Pixels& actual, const Pixels& expected, const std::string& name);

}  // namespace quorvale::testing
