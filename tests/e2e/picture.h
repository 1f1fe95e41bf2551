// Pictures as the tests compare them: 0xRRGGBB pixels, rows top to bottom.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvale::e2e {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  friend bool operator==(const Picture&, const Picture&) = default;
};

// The picture in a BMP file (decoded by SDL), or empty if it cannot be read.
std::optional<Picture> LoadBmp(const std::string& path);

// Writes the picture as PNG so a failed comparison can be looked at; false if it could not.
bool SavePng(const Picture& picture, const std::string& path);

}  // namespace quorvale::e2e
