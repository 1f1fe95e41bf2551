// The header of a Windows or OS/2 bitmap, parsed and checked before anything is decoded: the
// decoder allocates whatever the header asks for, so a tiny file must not ask for gigabytes.
#pragma once

#include <cstdint>

#include "platform/d3dx8/byte_reader.h"
#include "platform/d3dx8/load_status.h"

namespace quorvale::d3dx8 {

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
