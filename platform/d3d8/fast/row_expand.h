// Row expansion for a screen-aligned blit: each run of pixels takes one texel of the row. An
// integer magnification (inner runs of one length over consecutive texels) is the plain loop
// over the texel row, unrolled for the usual factors.
#pragma once

#include <cstdint>

#include "platform/d3d8/draw/stage_combiner.h"
#include "platform/d3d8/fast/column_runs.h"

namespace quorvale::platform {

// Writes the pixels of columns into out[0...] from one row of texels.
void ExpandRuns(std::uint32_t* out, const std::uint32_t* texel_row, const ColumnRuns& columns,
                TexelTransform transform);

}  // namespace quorvale::platform
