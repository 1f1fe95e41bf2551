// 16- and 32-bit bitmaps whose texels are laid out by masks in the file: each channel is the run
// of bits its mask selects, scaled to eight bits. The masks are read and checked here; the texels,
// from rows ParseBmpHeader has already found to lie inside the file, by formats/bmp.cpp.
#pragma once

#include <cstdint>

#include "platform/d3dx8/byte_reader.h"
#include "platform/d3dx8/formats/bmp_header.h"
#include "platform/d3dx8/load_status.h"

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

}  // namespace quorvale::d3dx8
