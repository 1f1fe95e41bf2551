// The texel column each pixel column of a screen-aligned blit samples, when s depends on x alone:
// computed once per draw with the exact plane and kept as runs of pixels that take the same
// texel. Inner runs of one length over consecutive texels are an integer magnification, which
// row expansion does as the straight loop over the texel row that it is.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3d8/draw/stage_combiner.h"
#include "platform/d3d8/exact/sampling.h"
#include "platform/d3d8/exact/setup.h"

namespace quorvale::d3d8 {

struct TexelRun {
  int texel;   // the addressed texel column
  int length;  // pixels, at least 1
};

struct ColumnRuns {
  std::vector<TexelRun> runs;  // left to right
  int uniform_length = 0;      // every run but the first and the last is this long; 0 if not
  bool consecutive = false;    // and those runs take texels k, k + 1, k + 2, ...
};

// The runs of pixel columns [left, right) of row y (s must not change with y), addressed with
// mode in a texture size texels wide. Throws std::bad_alloc without memory.
ColumnRuns RunsOfColumns(const AttributePlane& s, int left, int right, int y, Addressing mode,
                         int size);

// Row expansion for a screen-aligned blit: each run of pixels takes one texel of the row. An
// integer magnification (inner runs of one length over consecutive texels) is the plain loop
// over the texel row, unrolled for the usual factors.
// Writes the pixels of columns into out[0...] from one row of texels.
void ExpandRuns(std::uint32_t* out, const std::uint32_t* texel_row, const ColumnRuns& columns,
                TexelTransform transform);

}  // namespace quorvale::d3d8
