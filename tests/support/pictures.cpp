/*
 * Makes test images, works out the pictures a drawing step should give, and compares them with
 * what a Direct3D 8 surface holds. A made picture can be saved with WriteBmp24 or passed through
 * the exact maps to get the expected result, which Difference then sets against the copy taken by
 * ReadSurface. Texels are compared as whole 32-bit values, so OpaqueRgb has to level the alpha
 * first where a target does not keep it.
 */
#include "tests/support/pictures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace quorvale::testing {

Picture::Picture(int w, int h, std::uint32_t fill)
    : width(w), height(h), texels(static_cast<std::size_t>(w) * h, fill) {}

Picture RandomPicture(int width, int height, std::uint32_t seed) {
  Picture picture(width, height);
  std::mt19937 random(seed);
  // The generator's sequence is fixed by the standard, so a seed gives the same picture on every
  // system.
  for (auto& texel : picture.texels) texel = 0xFF000000u | (random() & 0xFFFFFFu);
  return picture;
}

Picture UniqueColourPicture(int width, int height) {
  Picture picture(width, height);
  // The multiplier is odd, so modulo 2^24 no two indices below 2^24 share a colour; larger
  // pictures repeat. Texel 1 gets FF9E3779 and texel 2 FF3C6EF2, the carry above 24 bits being
  // masked off.
  for (std::size_t i = 0; i < picture.texels.size(); ++i) {
    picture.texels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 0x9E3779u & 0xFFFFFFu);
  }
  return picture;
}

// The source must be square, since its width serves as n on both axes. The map's determinant is 1,
// so each texel is used exactly once. With n = 5, (3,4) reads (10 mod 5, 7 mod 5) = (0,2).
Picture CatMapStep(const Picture& source) {
  const int n = source.width;
  Picture result(n, n);
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) result.At(i, j) = source.At((2 * i + j) % n, (i + j) % n);
  }
  return result;
}

Picture Magnify(const Picture& source, int factor) {
  Picture result(source.width * factor, source.height * factor);
  for (int q = 0; q < result.height; ++q) {
    for (int p = 0; p < result.width; ++p) result.At(p, q) = source.At(p / factor, q / factor);
  }
  return result;
}

Picture PointSample(const Picture& source, int width, int height) {
  Picture result(width, height);
  for (int j = 0; j < height; ++j) {
    for (int i = 0; i < width; ++i) {
      // Doubling numerator and denominator keeps the half-texel centre in integers, free of
      // rounding error. From width 4 to 2, i = 0 gives 4 / 4 = 1 and i = 1 gives 12 / 4 = 3.
      result.At(i, j) = source.At((2 * i + 1) * source.width / (2 * width),
                                  (2 * j + 1) * source.height / (2 * height));
    }
  }
  return result;
}

Picture OpaqueRgb(const Picture& picture) {
  Picture result = picture;
  for (auto& texel : result.texels) texel |= 0xFF000000u;
  return result;
}

namespace {

void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

void WriteBmp24(const std::string& path, const Picture& picture) {
  // BMP rows are padded to a multiple of four bytes: width 5 needs 15 bytes and takes 16.
  const int stride = (picture.width * 3 + 3) & ~3;
  const std::uint32_t pixelBytes = static_cast<std::uint32_t>(stride * picture.height);
  std::string out = "BM";
  // The pixels start at byte 54, after a 14-byte file header and a 40-byte info header.
  PutLittleEndian(out, 54 + pixelBytes, 4);
  PutLittleEndian(out, 0, 4);
  PutLittleEndian(out, 54, 4);
  PutLittleEndian(out, 40, 4);
  PutLittleEndian(out, static_cast<std::uint32_t>(picture.width), 4);
  PutLittleEndian(out, static_cast<std::uint32_t>(picture.height), 4);
  PutLittleEndian(out, 1, 2);
  PutLittleEndian(out, 24, 2);
  for (int i = 0; i < 6; ++i) PutLittleEndian(out, 0, 4);
  for (int y = picture.height - 1; y >= 0; --y) {
    std::string row;
    // The low three bytes, lowest first, come out as blue, green, red, which drops the alpha.
    for (int x = 0; x < picture.width; ++x) PutLittleEndian(row, picture.At(x, y), 3);
    row.resize(static_cast<std::size_t>(stride), '\0');
    out += row;
  }
  std::ofstream(path, std::ios::binary) << out;
}

Picture ReadSurface(IDirect3DSurface8* surface) {
  D3DSURFACE_DESC desc{};
  if (surface == nullptr || FAILED(surface->GetDesc(&desc))) return {};
  D3DLOCKED_RECT locked{};
  if (FAILED(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY))) return {};
  Picture picture(static_cast<int>(desc.Width), static_cast<int>(desc.Height));
  for (int y = 0; y < picture.height; ++y) {
    // Rows are stepped by Pitch, which may exceed width * 4. Texels are read as 32 bits each, so
    // the surface must have a 32-bit format.
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const char*>(locked.pBits) + static_cast<std::ptrdiff_t>(y) * locked.Pitch);
    for (int x = 0; x < picture.width; ++x) picture.At(x, y) = row[x];
  }
  surface->UnlockRect();
  return picture;
}

namespace {

void LeaveBehind(const Picture& picture, const std::string& name) {
  if (picture.width == 0) return;
  const auto folder = std::filesystem::temp_directory_path() / "quorvale-test-pictures";
  std::filesystem::create_directories(folder);
  WriteBmp24((folder / (name + ".bmp")).string(), picture);
}

}  // namespace

std::string Difference(const Picture& actual, const Picture& expected, const std::string& name) {
  std::ostringstream out;
  // Sizes are settled first, because the texel loop indexes both pictures with actual's bounds.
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
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string stem = std::string(test ? test->name() : "picture") + "-" + name;
  for (char& c : stem) {
    // Parameterised tests have a slash in their names, which would otherwise point into a folder
    // that does not exist.
    if (c == '/') c = '_';
  }
  LeaveBehind(actual, stem + "-actual");
  LeaveBehind(expected, stem + "-expected");
  out << " (pictures left in " << std::filesystem::temp_directory_path().string()
      << "/quorvale-test-pictures)";
  return out.str();
}

}  // namespace quorvale::testing
