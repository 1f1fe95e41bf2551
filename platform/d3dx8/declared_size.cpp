#include "platform/d3dx8/declared_size.h"

#include <algorithm>
#include <array>

namespace quorvale::d3dx8 {

namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kPngIhdrEnd = 24;  // signature, chunk length and type, width, height
constexpr std::size_t kTgaHeaderSize = 18;

// Start-of-frame markers C0..CF carry the frame size, except DHT (C4), JPG (C8) and DAC (CC).
bool IsStartOfFrame(std::uint8_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Markers that stand alone, without a length: TEM, RST0..RST7, SOI, EOI.
bool StandsAlone(std::uint8_t marker) {
  return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9);
}

bool ValidTgaType(std::uint32_t colour_map, std::uint32_t image_type) {
  const bool mapped = image_type == 1 || image_type == 9;
  const bool unmapped = image_type == 2 || image_type == 3 || image_type == 10 || image_type == 11;
  return colour_map == 1 ? mapped : (colour_map == 0 && (mapped || unmapped));
}

bool ValidTgaDepth(std::uint32_t depth) {
  return depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
}

}  // namespace

bool HasPngSignature(Bytes file) {
  return file.size() >= kPngSignature.size() &&
         std::equal(kPngSignature.begin(), kPngSignature.end(), file.begin());
}

bool HasJpegSignature(Bytes file) {
  return file.size() >= 3 && file[0] == 0xFF && file[1] == 0xD8 && file[2] == 0xFF;
}

bool LooksLikeTga(Bytes file) {
  return file.size() >= kTgaHeaderSize && ValidTgaType(file[1], file[2]) && ValidTgaDepth(file[16]);
}

std::optional<DeclaredSize> DeclaredPngSize(Bytes file) {
  if (!HasPngSignature(file) || file.size() < kPngIhdrEnd) return std::nullopt;
  if (!std::equal(file.begin() + 12, file.begin() + 16, "IHDR")) return std::nullopt;
  return DeclaredSize{Be32(file, 16), Be32(file, 20)};
}

std::optional<DeclaredSize> DeclaredJpegSize(Bytes file) {
  if (!HasJpegSignature(file)) return std::nullopt;
  std::size_t at = 2;
  while (at + 4 <= file.size()) {
    if (file[at] != 0xFF) return std::nullopt;
    const std::uint8_t marker = file[at + 1];
    if (marker == 0xFF) {  // fill byte before a marker
      ++at;
      continue;
    }
    if (StandsAlone(marker)) {
      at += 2;
      continue;
    }
    if (marker == 0xDA) return std::nullopt;  // scan data before any frame header
    if (IsStartOfFrame(marker)) {
      if (at + 9 > file.size()) return std::nullopt;
      return DeclaredSize{Be16(file, at + 7), Be16(file, at + 5)};
    }
    at += 2 + Be16(file, at + 2);
  }
  return std::nullopt;
}

std::optional<DeclaredSize> DeclaredTgaSize(Bytes file) {
  if (!LooksLikeTga(file)) return std::nullopt;
  return DeclaredSize{Le16(file, 12), Le16(file, 14)};
}

}  // namespace quorvale::d3dx8
