#include "platform/d3dx8/formats/bmp_bitfields.h"

#include <bit>
#include <cstdio>
#include <string>

namespace quorvale::d3dx8 {

namespace {

using namespace bmp;

std::string Hex(std::uint32_t mask) {
  char text[12];
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(mask));
  return text;
}

// One unbroken run of bits, all inside the texel.
bool UsableMask(std::uint32_t mask, std::uint32_t bits) {
  if (mask == 0) return true;
  // Shifting a 32-bit value by 32 is undefined, hence the test of bits first.
  if (bits < 32 && (mask >> bits) != 0) return false;
  // Shifted down, an unbroken run is one less than a power of two: 0x7C00 gives 0x1F, and 0x1F &
  // 0x20 is 0. A gap leaves a bit over: 5 & 6 is 4.
  const std::uint32_t run = mask >> std::countr_zero(mask);
  return (run & (run + 1)) == 0;
}

LoadStatus CheckMasks(const BitfieldMasks& masks, std::uint32_t bits) {
  const std::uint32_t all[] = {masks.red, masks.green, masks.blue, masks.alpha};
  std::uint32_t seen = 0;
  for (std::uint32_t mask : all) {
    if (!UsableMask(mask, bits) || (seen & mask) != 0) {
      return NotAPicture("a bitmap with bit-field masks " + Hex(masks.red) + ", " +
                         Hex(masks.green) + ", " + Hex(masks.blue) + " and " + Hex(masks.alpha) +
                         " that overlap, have gaps or lie outside its " + std::to_string(bits) +
                         "-bit texels");
    }
    seen |= mask;
  }
  // One or two absent colours are accepted and read as 0.
  if ((masks.red | masks.green | masks.blue) == 0) {
    return NotAPicture("a bitmap whose bit-field masks select no colour");
  }
  return Loaded();
}

}  // namespace

// 16-bit texels without masks have the masks of X1R5G5B5, and are read here too, so that their
// five bits widen to eight the same way on every system.
bool HasBitfieldTexels(const BmpHeader& header) {
  const bool masked = header.compression == kBitfields || header.compression == kAlphaBitfields;
  const bool plain_16 = header.compression == kRgb && header.bits_per_pixel == 16;
  return (masked || plain_16) && header.info_size >= kInfoHeaderSize &&
         header.info_size != kOs2InfoHeaderSize &&
         (header.bits_per_pixel == 16 || header.bits_per_pixel == 32);
}

LoadStatus ReadBitfieldMasks(Bytes file, const BmpHeader& header, BitfieldMasks& masks) {
  if (header.compression == kRgb) {
    // With no alpha mask the top bit is ignored and the texels come out opaque.
    masks = {0x7C00, 0x03E0, 0x001F, 0};
    return Loaded();
  }
  // A plain info header is followed by the masks; later headers hold them in their own fields.
  const std::size_t at = kFileHeaderSize + kInfoHeaderSize;
  const bool in_header = header.info_size >= kHeaderWithColourMasks;
  const bool has_alpha = header.compression == kAlphaBitfields ||
                         (in_header && header.info_size >= kHeaderWithAlphaMask);
  const std::size_t end = at + (has_alpha ? 16 : 12);
  // Masks that follow a 40-byte header lie beyond the size it declares, so their bounds are
  // checked here before they are read.
  if (end > file.size()) return Truncated("its header is cut short");
  masks = {Le32(file, at), Le32(file, at + 4), Le32(file, at + 8),
           has_alpha ? Le32(file, at + 12) : 0u};
  return CheckMasks(masks, header.bits_per_pixel);
}

std::uint32_t ChannelValue(std::uint32_t texel, std::uint32_t mask) {
  if (mask == 0) return 0;
  // The channel's largest value. 64 bits keep value * 255 from overflowing under a wide mask. Five
  // bits holding 16 become (16 * 255 + 15) / 31 = 132.
  const std::uint64_t most = mask >> std::countr_zero(mask);
  const std::uint64_t value = (texel & mask) >> std::countr_zero(mask);
  return static_cast<std::uint32_t>((value * 255 + most / 2) / most);
}

}  // namespace quorvale::d3dx8
