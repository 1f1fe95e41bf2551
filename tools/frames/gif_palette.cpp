/*
 * Reduces the colours of a whole run of frames to one GIF palette. Number goes first, frame by
 * frame, giving each distinct colour a 16-bit number in order of appearance and counting its
 * pixels. ChoosePalette then keeps the colours if they fit, or has libimagequant choose some,
 * weighted by those counts. PaletteIndexes comes last and maps each colour number to its nearest
 * palette entry.
 */
#include "tools/frames/gif_palette.h"

#include <libimagequant.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace quorvale::frames {

namespace {

// The destroy function is part of the type, so every early return in Quantise frees what was made
// before it.
template <auto Destroy>
struct LiqDeleter {
  template <typename T>
  void operator()(T* object) const {
    Destroy(object);
  }
};
using LiqAttr = std::unique_ptr<liq_attr, LiqDeleter<liq_attr_destroy>>;
using LiqHistogram = std::unique_ptr<liq_histogram, LiqDeleter<liq_histogram_destroy>>;
using LiqResult = std::unique_ptr<liq_result, LiqDeleter<liq_result_destroy>>;

int Channel(std::uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFFu); }

// Alpha is always 255, opaque: 0x102030 becomes red 16, green 32, blue 48.
liq_histogram_entry Entry(std::uint32_t rgb, std::uint32_t pixels) {
  const auto channel = [rgb](int shift) { return static_cast<unsigned char>(Channel(rgb, shift)); };
  return {{channel(16), channel(8), channel(0), 255}, pixels};
}

constexpr char kOutOfMemory[] = "cannot quantise period.gif (out of memory)";

// libimagequant answers a failed allocation with a null object or LIQ_OUT_OF_MEMORY, and that is
// what the user needs to hear, not that no palette was found.
std::string QuantiseFailure(liq_error error) {
  return error == LIQ_OUT_OF_MEMORY ? kOutOfMemory
                                    : "cannot quantise period.gif (libimagequant found no palette)";
}

std::string Quantise(const RunColours& run, GifPalette& palette) {
  const LiqAttr attr(liq_attr_create());
  if (attr == nullptr) return kOutOfMemory;
  if (liq_set_max_colors(attr.get(), kGifColours) != LIQ_OK) {
    return "cannot quantise period.gif (libimagequant did not start)";
  }
  const LiqHistogram histogram(liq_histogram_create(attr.get()));
  if (histogram == nullptr) return kOutOfMemory;
  // One entry per distinct colour with its pixel count, so the cost here does not grow with the
  // number of frames.
  std::vector<liq_histogram_entry> entries;
  entries.reserve(run.colours().size());
  for (std::size_t i = 0; i < run.colours().size(); ++i) {
    entries.push_back(Entry(run.colours()[i], run.pixels()[i]));
  }
  liq_result* made = nullptr;
  liq_error error = liq_histogram_add_colors(histogram.get(), attr.get(), entries.data(),
                                             static_cast<int>(entries.size()), 0);
  if (error == LIQ_OK) error = liq_histogram_quantize(histogram.get(), attr.get(), &made);
  if (error != LIQ_OK) return QuantiseFailure(error);
  const LiqResult result(made);
  // The palette belongs to result, so its colours are copied out before result is destroyed.
  const liq_palette* found = liq_get_palette(result.get());
  for (unsigned int i = 0; i < found->count; ++i) {
    const liq_color& c = found->entries[i];
    palette.colours.push_back(std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b);
  }
  palette.quantised = true;
  return {};
}

// By the distance in RGB; the first of equally near ones, so that the choice never varies.
std::uint8_t Nearest(std::uint32_t rgb, const GifPalette& palette) {
  // Squared differences are summed over the channels: 0x000000 to 0x030400 is 9 + 16 = 25. The
  // largest sum, 3 * 255 * 255 = 195075, fits an int.
  std::size_t best = 0;
  int best_distance = std::numeric_limits<int>::max();
  for (std::size_t i = 0; i < palette.colours.size(); ++i) {
    int distance = 0;
    for (const int shift : {16, 8, 0}) {
      const int d = Channel(rgb, shift) - Channel(palette.colours[i], shift);
      distance += d * d;
    }
    if (distance < best_distance) {
      best = i;
      best_distance = distance;
    }
  }
  return static_cast<std::uint8_t>(best);
}

}  // namespace

bool RunColours::Number(const Image& frame, std::vector<std::uint16_t>& numbers) {
  numbers.resize(frame.pixels.size());
  // Zero is also black, so the test for i == 0, not this value, makes the first pixel look its
  // colour up.
  std::uint32_t last_rgb = 0;
  std::uint16_t last_number = 0;
  for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
    const std::uint32_t rgb = frame.Rgb(i);
    // A magnified frame is made of runs of one colour: each run is looked up once.
    if (i == 0 || rgb != last_rgb) {
      const auto [place, added] = numbers_.try_emplace(rgb, static_cast<std::uint16_t>(0));
      if (added) {
        // Numbers 0 to 65535 serve 65536 colours; one more new colour gives false.
        if (colours_.size() > std::numeric_limits<std::uint16_t>::max()) return false;
        place->second = static_cast<std::uint16_t>(colours_.size());
        colours_.push_back(rgb);
        pixels_.push_back(0);
      }
      last_rgb = rgb;
      last_number = place->second;
    }
    numbers[i] = last_number;
    // Pixels A A B A of a fresh run get numbers 0 0 1 0 and leave counts of 3 and 1.
    ++pixels_[last_number];
  }
  return true;
}

std::string ChoosePalette(const RunColours& run, GifPalette& palette) {
  palette = {};
  if (run.colours().size() > kGifColours) return Quantise(run, palette);
  palette.colours = run.colours();
  std::sort(palette.colours.begin(), palette.colours.end());  // the same run, the same file
  return {};
}

// Sorting moves colours away from their numbers, hence the search: white seen before black gives
// indexes 1, 0. An unquantised palette holds every colour, so each is matched at distance 0.
std::vector<std::uint8_t> PaletteIndexes(const RunColours& run, const GifPalette& palette) {
  std::vector<std::uint8_t> indexes;
  indexes.reserve(run.colours().size());
  for (const std::uint32_t rgb : run.colours()) indexes.push_back(Nearest(rgb, palette));
  return indexes;
}

}  // namespace quorvale::frames
