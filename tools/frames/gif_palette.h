// The one palette of period.gif for the whole run. When the run's frames have at most 256 colours
// between them, the palette is those colours and the GIF is exact; otherwise libimagequant picks
// 256 for the whole run. Every pixel then takes the palette colour nearest its own, with no
// dithering: a colour maps to one entry wherever and whenever it is shown, so an area that stays
// the same from one frame to the next stays the same in the GIF too, instead of shimmering.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "tools/frames/image.h"

namespace quorvale::frames {

inline constexpr std::size_t kGifColours = 256;

// The colours of a run, numbered as they are first seen, with how many pixels show each. The map
// only moves texels and the window only samples them, so a run has the colours of its picture,
// at most 128 x 128, and those of the labels: numbers of 16 bits hold them all.
class RunColours {
 public:
  // The frame as colour numbers; false when the run would have more than 65,536 colours.
  bool Number(const Image& frame, std::vector<std::uint16_t>& numbers);
  const std::vector<std::uint32_t>& colours() const { return colours_; }  // 0xRRGGBB
  const std::vector<std::uint32_t>& pixels() const { return pixels_; }

 private:
  std::unordered_map<std::uint32_t, std::uint16_t> numbers_;
  std::vector<std::uint32_t> colours_;
  std::vector<std::uint32_t> pixels_;
};

struct GifPalette {
  std::vector<std::uint32_t> colours;  // 0xRRGGBB, at most kGifColours
  bool quantised = false;
};

// Empty, or why there is no palette.
std::string ChoosePalette(const RunColours& run, GifPalette& palette);

// For each of the run's colours, the index of the palette colour nearest to it.
std::vector<std::uint8_t> PaletteIndexes(const RunColours& run, const GifPalette& palette);

}  // namespace quorvale::frames
