// Files of every picture format the loader reads, written byte by byte or through the system's
// encoders, for the loader's tests, its fuzz seeds and the check that both systems decode them
// alike. Colours are 0xAARRGGBB; TexelValue is the bitmap writer's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/bmp_writer.h"

namespace quorvale::testing {

// A TGA of the given image type (1, 2, 3, 9, 10, 11) and depth, rows in the order the descriptor
// gives (0x20: top row first, 0x10: right to left). Colour-mapped types take value as an index
// into palette (24-bit entries); run-length encoded ones put runs wherever neighbours repeat.
ByteVector WriteTga(int type, int depth, int width, int height, std::uint8_t descriptor,
                    const TexelValue& value, const std::vector<std::uint32_t>& palette = {});

// A Netpbm file, "P1" to "P6"; max_value for PGM and PPM (over 255: two bytes a sample).
ByteVector WritePnm(char kind, int width, int height, int max_value, const TexelValue& value);

enum class DdsKind { kArgb32, kRgb24, kRgb565, kArgb1555, kDxt1, kDxt3, kDxt5 };

// A DDS of one surface (and, with mips, a second, smaller level that the loader must ignore).
// Block-compressed kinds store each 4 x 4 block as value's colours at its first two texels, every
// texel taking the nearer of the two: pick values that are exact in 5:6:5.
ByteVector WriteDds(DdsKind kind, int width, int height, const TexelValue& value,
                    bool mips = false);

// A GIF of one frame (or of frames, each value(x, y) + frame), 256-entry palette, index value;
// transparent_index < 256 marks that entry transparent.
ByteVector WriteGif(int width, int height, const std::vector<std::uint32_t>& palette,
                    const TexelValue& index, int transparent_index = 256, int frames = 1);

// WebP through libwebp: lossless or lossy at the given quality; with frames > 1 an animation
// whose frame f shows value(x, y) with its red channel xor f * 0x40.
ByteVector WriteWebp(int width, int height, const TexelValue& value, bool lossless, int frames = 1);

// PNG through SDL_image, alpha kept.
ByteVector WritePng(int width, int height, const TexelValue& value);

}  // namespace quorvale::testing
