/*
 * Converts X8R8G8B8 rows to a pixel format given by three channel masks, a pixel size and a byte
 * order. FromMasks fills one table per channel up front, so each pixel costs three lookups and a
 * byte-wise store. ConvertRow doesn't check Usable itself.
 */
#include "platform/win32/x11/pixel_layout.h"

#include <bit>
#include <cstring>

namespace quorvale::win32 {
namespace {

constexpr int kChannelBits = 8;
constexpr std::uint32_t kChannelMax = 0xFF;

// Shifts rather than copies, so the host's byte order plays no part: 0x1234 in two bytes is stored
// as 12 34 with the most significant first, else as 34 12.
void Store(std::uint32_t pixel, int bytes, bool most_significant_first, std::uint8_t* target) {
  for (int i = 0; i < bytes; ++i) {
    const int byte = most_significant_first ? bytes - 1 - i : i;
    target[i] = static_cast<std::uint8_t>(pixel >> (byte * 8));
  }
}

}  // namespace

ChannelMask ChannelMask::Of(std::uint32_t mask) {
  // Without this, countr_zero would give 32 and the shift below would be undefined.
  if (mask == 0) return {};
  const int shift = std::countr_zero(mask);
  // Mask 0xF800 gives shift 11 and 5 bits; only the lowest run of ones counts.
  return {shift, std::countr_one(mask >> shift)};
}

std::uint32_t ChannelMask::Place(std::uint32_t value8) const {
  if (bits <= 0) return 0;
  std::uint32_t value = 0;
  if (bits <= kChannelBits) {
    value = value8 >> (kChannelBits - bits);
  } else {
    // Repeats the 8 bits from the top down for as many bits as the channel has.
    for (int filled = 0; filled < bits; filled += kChannelBits) {
      // For 10 bits and 0xFF, left is 2 and then -6: 0x3FC | 0x3 = 0x3FF, so full intensity stays
      // full.
      const int left = bits - filled - kChannelBits;
      value |= left >= 0 ? value8 << left : value8 >> -left;
    }
  }
  return value << shift;
}

PixelLayout PixelLayout::FromMasks(std::uint32_t red_mask, std::uint32_t green_mask,
                                   std::uint32_t blue_mask, int bits_per_pixel,
                                   bool most_significant_first) {
  PixelLayout layout;
  layout.red = ChannelMask::Of(red_mask);
  layout.green = ChannelMask::Of(green_mask);
  layout.blue = ChannelMask::Of(blue_mask);
  layout.bits_per_pixel = bits_per_pixel;
  layout.most_significant_first = most_significant_first;
  for (std::uint32_t value = 0; value <= kChannelMax; ++value) {
    layout.red_values[value] = layout.red.Place(value);
    layout.green_values[value] = layout.green.Place(value);
    layout.blue_values[value] = layout.blue.Place(value);
  }
  return layout;
}

bool PixelLayout::IsFrameLayout() const {
  const bool little_endian = std::endian::native == std::endian::little;
  // The byte order must be the host's own, since ConvertRow then copies the words as they lie in
  // memory.
  return bits_per_pixel == 32 && most_significant_first != little_endian && red.shift == 16 &&
         red.bits == 8 && green.shift == 8 && green.bits == 8 && blue.shift == 0 && blue.bits == 8;
}

bool PixelLayout::Usable() const {
  const bool whole_bytes = bits_per_pixel == 16 || bits_per_pixel == 24 || bits_per_pixel == 32;
  const auto fits = [&](const ChannelMask& channel) {
    return channel.bits > 0 && channel.shift + channel.bits <= bits_per_pixel;
  };
  return whole_bytes && fits(red) && fits(green) && fits(blue);
}

// The top byte is ignored. With 5-6-5 masks, 0xFF8000 gives 0xF800 | 0x0400 | 0 = 0xFC00.
std::uint32_t PixelLayout::PixelFor(std::uint32_t x8r8g8b8) const {
  return red_values[(x8r8g8b8 >> 16) & kChannelMax] | green_values[(x8r8g8b8 >> 8) & kChannelMax] |
         blue_values[x8r8g8b8 & kChannelMax];
}

void PixelLayout::ConvertRow(const std::uint32_t* source, int width, std::uint8_t* target) const {
  if (IsFrameLayout()) {
    std::memcpy(target, source, static_cast<std::size_t>(width) * sizeof(std::uint32_t));
    return;
  }
  const int bytes = BytesPerPixel();
  for (int x = 0; x < width; ++x) {
    Store(PixelFor(source[x]), bytes, most_significant_first, target);
    target += bytes;
  }
}

}  // namespace quorvale::win32
