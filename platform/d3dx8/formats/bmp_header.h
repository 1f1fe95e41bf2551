// The header of a Windows or OS/2 bitmap, parsed and checked before anything is decoded: the
// decoder allocates whatever the header asks for, so a tiny file must not ask for gigabytes.
#pragma once

#include <cstdint>

#include "platform/d3dx8/byte_reader.h"
#include "platform/d3dx8/load_status.h"

namespace quorvale::d3dx8 {

// The bitmap format's numbers, one copy for the header's reader and the bit-field reader.
namespace bmp {
inline constexpr std::size_t kFileHeaderSize = 14;  // the info header starts here
inline constexpr std::uint32_t kCoreHeaderSize = 12;
inline constexpr std::uint32_t kInfoHeaderSize = 40;
inline constexpr std::uint32_t kHeaderWithColourMasks = 52;  // masks inside the header from here
inline constexpr std::uint32_t kHeaderWithAlphaMask = 56;
inline constexpr std::uint32_t kOs2InfoHeaderSize = 64;  // where codes 3 and 4 mean other things
enum Compression : std::uint32_t {
  kRgb = 0,
  kRle8 = 1,
  kRle4 = 2,
  kBitfields = 3,
  kAlphaBitfields = 6
};
}  // namespace bmp

struct BmpHeader {
  std::uint32_t pixel_offset = 0;  // from the start of the file
  std::uint32_t info_size = 0;     // 12 for OS/2 core headers, 40 and up for Windows ones
  std::int64_t width = 0;
  std::int64_t height = 0;  // as stored: negative for a top-down file
  std::uint32_t bits_per_pixel = 0;
  std::uint32_t compression = 0;

  bool top_down() const { return height < 0; }
  std::uint64_t rows() const { return static_cast<std::uint64_t>(height < 0 ? -height : height); }
};

bool HasBmpSignature(Bytes file);
// The signature and a header of a size bitmaps have.
bool LooksLikeBmp(Bytes file);

// Fills header, or refuses the file with the first thing wrong with it.
LoadStatus ParseBmpHeader(Bytes file, BmpHeader& header);

}  // namespace quorvale::d3dx8
