// The pixels of a window's surface as the display holds them: where each channel sits in a pixel
// and how wide it is, how many bits a pixel takes, and in which byte order. A frame's X8R8G8B8
// pixels are converted to it, so that any true-colour display (16-bit, 24-bit, 10 bits a channel)
// shows the picture right.
#pragma once

#include <array>
#include <cstdint>

namespace quorvale::win32 {

struct ChannelMask {
  int shift = 0;  // of the lowest bit
  int bits = 0;   // how many bits, next to each other

  static ChannelMask Of(std::uint32_t mask);
  // An 8-bit value at this width: cut to its high bits, or widened by repeating them, so that
  // black and full intensity stay exact and reading the high 8 bits gives the value back.
  std::uint32_t Place(std::uint32_t value8) const;
};

struct PixelLayout {
  ChannelMask red;
  ChannelMask green;
  ChannelMask blue;
  int bits_per_pixel = 32;  // 16, 24 or 32
  bool most_significant_first = false;
  // Each channel's 256 values placed, made by FromMasks: a pixel is then three look-ups.
  std::array<std::uint32_t, 256> red_values{};
  std::array<std::uint32_t, 256> green_values{};
  std::array<std::uint32_t, 256> blue_values{};

  static PixelLayout FromMasks(std::uint32_t red_mask, std::uint32_t green_mask,
                               std::uint32_t blue_mask, int bits_per_pixel,
                               bool most_significant_first);
  // Whether pixels of this layout can be written at all.
  bool Usable() const;
  // X8R8G8B8 itself, in the machine's own order: rows are copied as they are.
  bool IsFrameLayout() const;
  int BytesPerPixel() const { return bits_per_pixel / 8; }
  std::uint32_t PixelFor(std::uint32_t x8r8g8b8) const;
  // Writes width pixels of source to target, BytesPerPixel() bytes each.
  void ConvertRow(const std::uint32_t* source, int width, std::uint8_t* target) const;
};

}  // namespace quorvale::win32
