// Resizing a picture with a linear filter, for devices that take only some sizes and for pictures
// larger than the device takes: whole, or row by row as a decoder delivers them, with the same
// texels either way.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/d3dx8/load_status.h"
#include "platform/d3dx8/picture.h"
#include "platform/d3dx8/texture_size.h"

namespace quorvale::d3dx8 {

// Where one destination texel samples along one axis.
struct ScaleTap {
  std::uint32_t lower = 0;   // the source texel at or before the sample
  std::uint32_t upper = 0;   // the one after it, clamped to the edge
  std::uint32_t weight = 0;  // of upper, in 256ths
};

// Rows of a from_width x from_height picture, pushed top to bottom, scaled into to; a row of to is
// written as soon as its source rows have come, and no more than two source rows are kept.
class RowScaler {
 public:
  RowScaler(std::uint32_t from_width, std::uint32_t from_height, TexelRows to);
  void Push(const std::uint32_t* row);  // from_width texels
  bool done() const;                    // every row of to is written

 private:
  void MakeRow(std::uint32_t y);

  std::vector<ScaleTap> columns_;
  std::vector<ScaleTap> rows_;
  TexelRows to_;
  std::array<std::vector<std::uint32_t>, 2> kept_;
  std::uint32_t pushed_ = 0;
  std::uint32_t made_ = 0;
  bool same_size_;
};

// picture becomes itself resized to size; one already of that size is left as it is.
LoadStatus ScaleLinear(Picture& picture, TextureSize size);

}  // namespace quorvale::d3dx8
