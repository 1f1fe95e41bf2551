/*
 * Nearest-pixel sampling, the label's words and the label's drawing are separate steps here. Only
 * the drawing changes the frame it is given, through the SDL surface that WrapImage makes for it.
 */
#include "tools/frames/animation_frame.h"

#include <SDL_ttf.h>

#include <cstddef>
#include <cstdint>

namespace quorvale::frames {

namespace {

constexpr int kPadding = 3;  // around the label's text, inside its band
constexpr Uint8 kBand = 32;  // the sheet's own background

}  // namespace

Image PointSampled(const Image& window, int side) {
  if (side == window.width && side == window.height) return window;
  Image sampled{side, side, std::vector<std::uint32_t>(static_cast<std::size_t>(side) * side)};
  for (int y = 0; y < side; ++y) {
    // The pixel's centre, (y + 1/2) / side of the way down, in whole numbers.
    const int from_y = (2 * y + 1) * window.height / (2 * side);
    for (int x = 0; x < side; ++x) {
      // The odd numerator picks the middle of each block: from 512 pixels to 128, x = 0 reads
      // column 2 and x = 127 reads column 510, so the index stays below the width.
      const int from_x = (2 * x + 1) * window.width / (2 * side);
      sampled.pixels[static_cast<std::size_t>(y) * side + x] =
          window.pixels[static_cast<std::size_t>(from_y) * window.width + from_x];
    }
  }
  return sampled;
}

std::string StepLabel(int step, std::optional<int> period) {
  std::string label = "step " + std::to_string(step);
  return period ? label + " of " + std::to_string(*period) : label;
}

std::string DrawLabel(Image& frame, const std::string& text, const LabelFont& font) {
  const SurfacePtr drawn = font.Render(text);
  const SurfacePtr target = WrapImage(frame);
  if (drawn == nullptr) return std::string("cannot draw a label (") + TTF_GetError() + ")";
  if (target == nullptr) return std::string("cannot draw a label (") + SDL_GetError() + ")";
  // The band is as wide as the text plus the padding on both sides: text 60 pixels wide gets a
  // band of 66. SDL clips what runs past the frame.
  SDL_Rect band = {0, 0, drawn->w + 2 * kPadding, drawn->h};
  SDL_FillRect(target.get(), &band, SDL_MapRGB(target->format, kBand, kBand, kBand));
  SDL_Rect place = {kPadding, 0, drawn->w, drawn->h};
  SDL_BlitSurface(drawn.get(), nullptr, target.get(), &place);
  return {};
}

}  // namespace quorvale::frames
