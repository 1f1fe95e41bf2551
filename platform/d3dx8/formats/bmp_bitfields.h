// 16- and 32-bit bitmaps whose texels are laid out by masks in the file: each channel is the run
// of bits its mask selects, scaled to eight bits. SDL's reader takes only the masks of the pixel
// formats it knows, so the loader reads these texels itself, from rows ParseBmpHeader has already
// found to lie inside the file.
#pragma once

#include <cstdint>

#include "platform/d3dx8/byte_reader.h"
#include "platform/d3dx8/formats/bmp_header.h"
#include "platform/d3dx8/load_status.h"
#include "platform/d3dx8/picture.h"

namespace quorvale::d3dx8 {

struct BitfieldMasks {
  std::uint32_t red = 0;
  std::uint32_t green = 0;
  std::uint32_t blue = 0;
  std::uint32_t alpha = 0;  // 0: the texels are opaque
};

bool HasBitfieldTexels(const BmpHeader& header);

// For a header that HasBitfieldTexels: reads the masks and refuses ones no texel can be read by.
LoadStatus ReadBitfieldMasks(Bytes file, const BmpHeader& header, BitfieldMasks& masks);

// A channel's bits scaled to 0..255, rounding to nearest.
std::uint32_t ChannelValue(std::uint32_t texel, std::uint32_t mask);

LoadStatus DecodeBitfields(Bytes file, const BmpHeader& header, Picture& picture);

}  // namespace quorvale::d3dx8
