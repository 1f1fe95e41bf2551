#include "platform/d3dx8/scale.h"

#include <algorithm>
#include <vector>

namespace quorvale::d3dx8 {

namespace {

// Weights in 1/256ths: the products of two stay well inside 32 bits for 8-bit channels.
constexpr std::uint32_t kWeightOne = 256;

struct Tap {
  std::uint32_t lower = 0;   // the source texel at or before the sample
  std::uint32_t upper = 0;   // the one after it, clamped to the edge
  std::uint32_t weight = 0;  // of upper, out of kWeightOne
};

// Texel centres line up: destination centre d samples the source at (d + 1/2) * from / to - 1/2,
// clamped to the edge texels, so the corners keep their colours.
std::vector<Tap> Taps(std::uint32_t from, std::uint32_t to) {
  std::vector<Tap> taps(to);
  for (std::uint32_t d = 0; d < to; ++d) {
    const std::int64_t sample256 =
        (static_cast<std::int64_t>(2 * d + 1) * from * kWeightOne) / (2 * std::int64_t{to}) -
        kWeightOne / 2;
    const std::int64_t clamped =
        std::clamp<std::int64_t>(sample256, 0, (std::int64_t{from} - 1) * kWeightOne);
    Tap& tap = taps[d];
    tap.lower = static_cast<std::uint32_t>(clamped / kWeightOne);
    tap.upper = std::min(tap.lower + 1, from - 1);
    tap.weight = static_cast<std::uint32_t>(clamped % kWeightOne);
  }
  return taps;
}

std::uint32_t Blend(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                    const Tap& x, const Tap& y) {
  std::uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const auto channel = [shift](std::uint32_t texel) { return (texel >> shift) & 0xFFu; };
    const std::uint32_t top = channel(a) * (kWeightOne - x.weight) + channel(b) * x.weight;
    const std::uint32_t bottom = channel(c) * (kWeightOne - x.weight) + channel(d) * x.weight;
    const std::uint32_t value = top * (kWeightOne - y.weight) + bottom * y.weight;
    result |= ((value + kWeightOne * kWeightOne / 2) / (kWeightOne * kWeightOne)) << shift;
  }
  return result;
}

}  // namespace

LoadStatus ScaleLinear(Picture& picture, TextureSize size) {
  if (picture.width == size.width && picture.height == size.height) return Loaded();
  Picture scaled = BlankPicture(size.width, size.height);
  const std::vector<Tap> columns = Taps(picture.width, size.width);
  const std::vector<Tap> rows = Taps(picture.height, size.height);
  for (std::uint32_t y = 0; y < size.height; ++y) {
    const Tap& row = rows[y];
    for (std::uint32_t x = 0; x < size.width; ++x) {
      const Tap& column = columns[x];
      scaled.At(x, y) = Blend(
          picture.At(column.lower, row.lower), picture.At(column.upper, row.lower),
          picture.At(column.lower, row.upper), picture.At(column.upper, row.upper), column, row);
    }
  }
  picture = std::move(scaled);
  return Loaded();
}

}  // namespace quorvale::d3dx8
