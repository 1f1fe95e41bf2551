/*
 * Makes test pictures from a seed or a formula, works out reference results with integer
 * arithmetic alone, and compares pictures value by value. The makers and maps build new pictures
 * and leave their source as it was. Difference counts mismatches first; only when it finds one, or
 * the sizes disagree, does it write BMP files for a person to look at.
 */
#include "tests/support/pixels.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>

#include "tests/support/bmp_writer.h"

namespace quorvale::testing {

void PrintTo(const Pixels& pixels, std::ostream* out) {
  *out << pixels.width << "x" << pixels.height << " {" << std::hex;
  for (std::size_t i = 0; i < pixels.values.size() && i < 8; ++i) *out << " " << pixels.values[i];
  *out << (pixels.values.size() > 8 ? " ...}" : " }") << std::dec;
}

Pixels Filled(int width, int height, std::uint32_t colour) {
  return {width, height,
          std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, colour)};
}

Pixels RandomPixels(int width, int height, std::uint32_t seed) {
  // The standard fixes this engine's sequence, and no distribution is put in between, so a seed
  // gives the same picture with every library.
  std::mt19937 random(seed);
  Pixels pixels{width, height, {}};
  for (int i = 0; i < width * height; ++i) {
    pixels.values.push_back(static_cast<std::uint32_t>(random()));
  }
  return pixels;
}

Pixels RandomOpaquePixels(int width, int height, std::uint32_t seed) {
  Pixels pixels = Filled(width, height);
  std::mt19937 random(seed);
  for (auto& value : pixels.values) value = 0xFF000000u | (random() & 0xFFFFFFu);
  return pixels;
}

Pixels UniqueColourPixels(int width, int height) {
  Pixels pixels = Filled(width, height);
  for (std::size_t i = 0; i < pixels.values.size(); ++i) {
    // The multiplier is odd, so modulo 2^24 no two indices below 2^24 share a colour. Index 1
    // gives 0xFF9E3779; index 2 wraps round to 0xFF3C6EF2.
    pixels.values[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 0x9E3779u & 0xFFFFFFu);
  }
  return pixels;
}

Pixels CatMapStep(const Pixels& source) {
  // Only the width is read, so source must be square. With n = 4, pixel (3,2) takes texel (8 mod
  // 4, 5 mod 4) = (0,1).
  const int n = source.width;
  Pixels result = Filled(n, n);
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) result.At(i, j) = source.At((2 * i + j) % n, (i + j) % n);
  }
  return result;
}

Pixels Magnify(const Pixels& source, int factor) {
  Pixels result = Filled(source.width * factor, source.height * factor);
  for (int q = 0; q < result.height; ++q) {
    for (int p = 0; p < result.width; ++p) result.At(p, q) = source.At(p / factor, q / factor);
  }
  return result;
}

Pixels PointSample(const Pixels& source, int width, int height) {
  Pixels result = Filled(width, height);
  for (int j = 0; j < height; ++j) {
    for (int i = 0; i < width; ++i) {
      // Doubling both sides keeps the half-pixel centre in integers, and the division comes last
      // so that it rounds once. From 4 texels to 3 pixels, i = 0, 1, 2 read texels 0, 2, 3.
      result.At(i, j) = source.At((2 * i + 1) * source.width / (2 * width),
                                  (2 * j + 1) * source.height / (2 * height));
    }
  }
  return result;
}

Pixels OpaqueRgb(const Pixels& pixels) {
  Pixels result = pixels;
  for (auto& value : result.values) value |= 0xFF000000u;
  return result;
}

namespace {

void LeaveBehind(const Pixels& picture, const std::string& name) {
  // The empty mask that stands for differing sizes ends here, without a file.
  if (picture.width == 0) return;
  const auto folder = std::filesystem::temp_directory_path() / "quorvale-test-pictures";
  std::filesystem::create_directories(folder);
  WriteBmp24(folder / (name + ".bmp"), picture);
}

// Red where the two differ; elsewhere the expected picture at a quarter of its brightness, so
// that where the red lies in the picture can still be seen. Nothing when the sizes differ.
Pixels DifferenceMask(const Pixels& actual, const Pixels& expected) {
  if (actual.width != expected.width || actual.height != expected.height) return {};
  Pixels mask = Filled(actual.width, actual.height);
  for (std::size_t i = 0; i < mask.values.size(); ++i) {
    // The shift pushes each channel's low two bits into the channel below, and the mask clears
    // them: 0xFFFF8040 becomes 0x003F2010.
    const std::uint32_t dimmed = (expected.values[i] >> 2) & 0x003F3F3Fu;
    mask.values[i] = 0xFF000000u | (actual.values[i] == expected.values[i] ? dimmed : 0xFF0000u);
  }
  return mask;
}

}  // namespace

std::string Difference(const Pixels& actual, const Pixels& expected, const std::string& name) {
  std::ostringstream out;
  // Sizes come first because the loops below index both pictures by actual's bounds.
  if (actual.width != expected.width || actual.height != expected.height) {
    out << "size " << actual.width << "x" << actual.height << ", expected " << expected.width << "x"
        << expected.height;
  } else {
    int differing = 0;
    for (int y = 0; y < actual.height; ++y) {
      for (int x = 0; x < actual.width; ++x) {
        if (actual.At(x, y) == expected.At(x, y)) continue;
        if (differing++ == 0) {
          char first[96];
          std::snprintf(first, sizeof first, "first at (%d,%d): %08X, expected %08X; ", x, y,
                        actual.At(x, y), expected.At(x, y));
          out << first;
        }
      }
    }
    if (differing == 0) return {};
    out << differing << " texels differ";
  }
  // Null when no test is running; the files are then named after "picture".
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string stem = test == nullptr ? std::string("picture")
                                     : std::string(test->test_suite_name()) + "." + test->name();
  stem += "-" + name;
  for (char& c : stem) {
    // Parameterised tests have slashes in their names, which would otherwise be taken as folders
    // that do not exist.
    if (c == '/') c = '_';
  }
  LeaveBehind(actual, stem + "-actual");
  LeaveBehind(expected, stem + "-expected");
  LeaveBehind(DifferenceMask(actual, expected), stem + "-difference");
  out << " (pictures left in " << std::filesystem::temp_directory_path().string()
      << "/quorvale-test-pictures)";
  return out.str();
}

}  // namespace quorvale::testing
