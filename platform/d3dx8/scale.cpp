#include "platform/d3dx8/scale.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace quorvale::d3dx8 {

namespace {

// Weights in 1/256ths: the products of two stay well inside 32 bits for 8-bit channels.
constexpr std::uint32_t kWeightOne = 256;

using Tap = ScaleTap;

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

RowScaler::RowScaler(std::uint32_t from_width, std::uint32_t from_height, TexelRows to)
    : columns_(Taps(from_width, to.width)),
      rows_(Taps(from_height, to.height)),
      to_(to),
      kept_{std::vector<std::uint32_t>(from_width), std::vector<std::uint32_t>(from_width)},
      same_size_(from_width == to.width && from_height == to.height) {}

// Each row of the destination is made as soon as the second of its two source rows has come; the
// first is then that one or the one before it, so two rows kept are enough.
void RowScaler::Push(const std::uint32_t* row) {
  const std::uint32_t arrived = pushed_++;
  // A picture already of its texture's size is copied: the filter would give the same texels.
  if (same_size_) {
    std::copy_n(row, to_.width, to_.Row(arrived));
    made_ = pushed_;
    return;
  }
  std::copy_n(row, kept_[0].size(), kept_[arrived % 2].begin());
  while (made_ < to_.height && rows_[made_].upper <= arrived) MakeRow(made_++);
}

bool RowScaler::done() const { return made_ == to_.height; }

void RowScaler::MakeRow(std::uint32_t y) {
  const Tap& row = rows_[y];
  const std::vector<std::uint32_t>& above = kept_[row.lower % 2];
  const std::vector<std::uint32_t>& below = kept_[row.upper % 2];
  std::uint32_t* out = to_.Row(y);
  for (std::uint32_t x = 0; x < to_.width; ++x) {
    const Tap& column = columns_[x];
    out[x] = Blend(above[column.lower], above[column.upper], below[column.lower],
                   below[column.upper], column, row);
  }
}

LoadStatus ScaleLinear(Picture& picture, TextureSize size) {
  if (picture.width == size.width && picture.height == size.height) return Loaded();
  Picture scaled = BlankPicture(size.width, size.height);
  RowScaler scaler(picture.width, picture.height, RowsOf(scaled));
  const ConstTexelRows rows = RowsOf(std::as_const(picture));
  for (std::uint32_t y = 0; y < picture.height; ++y) scaler.Push(rows.Row(y));
  picture = std::move(scaled);
  return Loaded();
}

}  // namespace quorvale::d3dx8
