// The tests' one bitmap writer: every header field written byte by byte, so a loader test can also
// write the broken files that no library would, and a plain 24-bit file of a picture on top.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "tests/support/pixels.h"

namespace quorvale::testing {

using ByteVector = std::vector<std::uint8_t>;

enum BmpCompression : std::uint32_t {
  kBiRgb = 0,
  kBiRle8 = 1,
  kBiRle4 = 2,
  kBiBitfields = 3,
  kBiAlphaBitfields = 6
};

// The headers as they are stored. Defaults make a valid 1 x 1, 24-bit file.
struct BmpFields {
  std::uint32_t info_size = 40;  // 12: an OS/2 core header
  std::int32_t width = 1;
  std::int32_t height = 1;  // negative: rows stored top row first
  std::uint16_t bits = 24;
  std::uint32_t compression = kBiRgb;
  std::vector<std::uint32_t> palette;  // 0x00RRGGBB
  // Red, green, blue, alpha: in V4 and V5 headers, or after a 40-byte one with bit fields (the
  // alpha only with kBiAlphaBitfields).
  std::array<std::uint32_t, 4> masks{};
  ByteVector pixels;                          // exactly as stored after the headers
  std::optional<std::uint32_t> pixel_offset;  // default: right after the palette
};

ByteVector WriteBmp(const BmpFields& fields);

// What a texel holds: a palette index for depths up to 8, a 0xAARRGGBB colour above.
using TexelValue = std::function<std::uint32_t(int x, int y)>;

// Uncompressed rows padded to four bytes, bottom row first unless top_down. 16-bit texels are
// X1R5G5B5 made from the top five bits of each channel.
ByteVector PackRows(int width, int height, int bits, bool top_down, const TexelValue& value);

// Texels of bytes bytes each, stored as value gives them, in rows padded to four bytes.
ByteVector PackRawRows(int width, int height, int bytes, bool top_down, const TexelValue& value);

// RLE8 rows, bottom row first: each run of equal indices as one count/index pair.
ByteVector EncodeRle8(int width, int height, const TexelValue& index);

void WriteFile(const std::filesystem::path& path, const ByteVector& bytes);

// A 24-bit bottom-up file of the picture (alpha dropped), as the program's cat.bmp is stored.
void WriteBmp24(const std::filesystem::path& path, const Pixels& picture);

}  // namespace quorvale::testing
