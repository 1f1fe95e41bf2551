#include "tools/frames/animation_frame.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "tools/frames/map_size.h"

namespace quorvale::frames {

namespace {

constexpr Uint8 kBand = 32;          // the sheet's own background
constexpr int kLabelPoints = 14;     // on the window's 512 pixels
constexpr int kMinLabelPoints = 8;   // DejaVu Sans Bold is still readable here
constexpr int kMaxLabelPoints = 40;  // a frame of 1500 pixels and more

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
  const std::string label = "step ";
  if (!period) return label + std::to_string(step);
  const int within = step == 0 ? 0 : (step - 1) % *period + 1;
  return label + std::to_string(within) + " of " + std::to_string(*period);
}

namespace {

// The label's lines: "step 48 of 96", or "step 48" over "of 96".
std::vector<std::string> Lines(const std::string& text, bool two_lines) {
  const std::size_t of = text.find(" of ");
  if (!two_lines || of == std::string::npos) return {text};
  return {text.substr(0, of), text.substr(of + 1)};
}

// Three pixels at the window's 14 points.
int Padding(const LabelLayout& layout) { return std::max(1, layout.point_size * 3 / 14); }

int BandWidth(const std::vector<std::string>& lines, const LabelLayout& layout,
              const LabelFont& font) {
  int widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, font.Width(line));
  return widest + 2 * Padding(layout);
}

}  // namespace

std::optional<LabelLayout> ChooseLabelLayout(int side, int largest, LabelFont& font) {
  // The window's 14 points on 512 pixels, in proportion, and never below what stays readable.
  const int largest_points =
      std::clamp(kLabelPoints * side / kAnimationSide, kMinLabelPoints, kMaxLabelPoints);
  // Every digit of the font is as wide as the others, so eights stand for any number.
  const std::string digits(std::to_string(largest).size(), '8');
  const std::string widest = "step " + digits + " of " + digits;
  for (const bool two_lines : {false, true}) {
    for (int points = largest_points; points >= kMinLabelPoints; --points) {
      const LabelLayout layout{points, two_lines};
      if (!font.Resize(points)) return std::nullopt;
      if (3 * BandWidth(Lines(widest, two_lines), layout, font) <= side) return layout;
    }
  }
  return std::nullopt;
}

std::string DrawLabel(Image& frame, const std::string& text, const LabelLayout& layout,
                      const LabelFont& font) {
  const SurfacePtr target = WrapImage(frame);
  if (target == nullptr) return std::string("cannot draw a label (") + SDL_GetError() + ")";
  const std::vector<std::string> lines = Lines(text, layout.two_lines);
  const int line_height = font.LineHeight();
  SDL_Rect band = {0, 0, BandWidth(lines, layout, font),
                   static_cast<int>(lines.size()) * line_height};
  SDL_FillRect(target.get(), &band, SDL_MapRGB(target->format, kBand, kBand, kBand));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const SurfacePtr drawn = font.Render(lines[i]);
    if (drawn == nullptr) return std::string("cannot draw a label (") + TTF_GetError() + ")";
    SDL_Rect place = {Padding(layout), static_cast<int>(i) * line_height, drawn->w, drawn->h};
    SDL_BlitSurface(drawn.get(), nullptr, target.get(), &place);
  }
  return {};
}

}  // namespace quorvale::frames
