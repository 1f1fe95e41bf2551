// Pictures for the program's tests: makers, the exact maps they are checked against, and readers
// of what the device drew. Colours are A8R8G8B8.
#pragma once

#include <d3d8.h>

#include <cstdint>
#include <string>
#include <vector>

namespace quorvale::testing {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> texels;  // row by row, top row first

  Picture() = default;
  Picture(int w, int h, std::uint32_t fill = 0xFF000000u);
  std::uint32_t& At(int x, int y) { return texels[static_cast<std::size_t>(y) * width + x]; }
  std::uint32_t At(int x, int y) const { return texels[static_cast<std::size_t>(y) * width + x]; }
  friend bool operator==(const Picture&, const Picture&) = default;
};

// Opaque pictures: random colours, or a different colour for every texel.
Picture RandomPicture(int width, int height, std::uint32_t seed);
Picture UniqueColourPicture(int width, int height);

// The mathematics the device must reproduce exactly.
Picture CatMapStep(const Picture& source);  // dst(i,j) = src((2i+j) mod n, (i+j) mod n)
Picture Magnify(const Picture& source, int factor);
// Pixel (i,j) takes the texel under its centre: ((i + 1/2) W / w, (j + 1/2) H / h), rounded down.
Picture PointSample(const Picture& source, int width, int height);
Picture OpaqueRgb(const Picture& picture);  // alpha forced to 0xFF, for X8R8G8B8 targets

// A 24-bit bottom-up BMP of the picture (alpha dropped), for the loader to read back.
void WriteBmp24(const std::string& path, const Picture& picture);

// What a surface holds now, read with LockRect.
Picture ReadSurface(IDirect3DSurface8* surface);

// Empty when equal; otherwise how they differ. Both pictures are then left behind as BMP files in
// the test's output folder, named after the test, so a broken picture can be looked at.
std::string Difference(const Picture& actual, const Picture& expected, const std::string& name);

}  // namespace quorvale::testing
