#include "platform/d3dx8/declared_size.h"

#include <algorithm>
#include <array>
#include <string>

namespace quorvale::d3dx8 {

namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kPngIhdrEnd = 24;  // signature, chunk length and type, width, height
constexpr std::size_t kTgaHeaderSize = 18;

bool ValidTgaType(std::uint32_t colour_map, std::uint32_t image_type) {
  const bool mapped = image_type == 1 || image_type == 9;
  const bool unmapped = image_type == 2 || image_type == 3 || image_type == 10 || image_type == 11;
  return colour_map == 1 ? mapped : (colour_map == 0 && (mapped || unmapped));
}

bool ValidTgaDepth(std::uint32_t depth) {
  return depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
}

// Without a colour map its five bytes of description are zero; with one, its entries have a size
// a colour can have. Text that happens to pass the type and depth tests rarely passes this.
bool ValidTgaColourMap(Bytes file) {
  if (file[1] == 0)
    return std::all_of(file.begin() + 3, file.begin() + 8, [](auto b) { return b == 0; });
  const std::uint32_t entry_bits = file[7];
  return entry_bits == 15 || entry_bits == 16 || entry_bits == 24 || entry_bits == 32;
}

// The two top bits of the descriptor once chose an interleaving that no reader implements.
bool ValidTgaDescriptor(std::uint32_t descriptor) { return (descriptor & 0xC0) == 0; }

}  // namespace

bool HasPngSignature(Bytes file) {
  return file.size() >= kPngSignature.size() &&
         std::equal(kPngSignature.begin(), kPngSignature.end(), file.begin());
}

bool HasJpegSignature(Bytes file) {
  return file.size() >= 3 && file[0] == 0xFF && file[1] == 0xD8 && file[2] == 0xFF;
}

bool LooksLikeTga(Bytes file) {
  return file.size() >= kTgaHeaderSize && ValidTgaType(file[1], file[2]) &&
         ValidTgaDepth(file[16]) && ValidTgaColourMap(file) && ValidTgaDescriptor(file[17]);
}

std::optional<DeclaredSize> DeclaredPngSize(Bytes file) {
  if (!HasPngSignature(file) || file.size() < kPngIhdrEnd) return std::nullopt;
  if (!std::equal(file.begin() + 12, file.begin() + 16, "IHDR")) return std::nullopt;
  return DeclaredSize{Be32(file, 16), Be32(file, 20)};
}

std::optional<DeclaredSize> DeclaredTgaSize(Bytes file) {
  if (!LooksLikeTga(file)) return std::nullopt;
  return DeclaredSize{Le16(file, 12), Le16(file, 14)};
}

LoadStatus CheckDeclaredSize(std::uint64_t width, std::uint64_t height,
                             const TextureLimits& limits) {
  if (width < 1 || height < 1) {
    return NotAPicture("a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                       " pixels");
  }
  if (width > limits.max_width || height > limits.max_height) {
    return TooLarge(width, height, limits);
  }
  return Loaded();
}

}  // namespace quorvale::d3dx8
