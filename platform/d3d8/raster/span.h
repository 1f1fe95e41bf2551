// Span shading: every covered pixel of a run takes its exact texel (or, under the test seam's
// nudge, the texel of its nudged coordinate) and diffuse colour, goes through stage 0 and is
// written to the target.
#pragma once

#include <d3d8.h>

#include "platform/d3d8/draw/stage_combiner.h"
#include "platform/d3d8/objects/pixels.h"
#include "platform/d3d8/raster/sampling.h"
#include "platform/d3d8/raster/setup.h"

namespace quorvale::platform {

// What every pixel of one draw does.
struct ShadeState {
  PixelBuffer* target;
  D3DFORMAT target_format;
  std::optional<Sampler> sampler;  // none: the texture argument reads opaque white
  StageCombiner combiner;
};

void ShadeSpan(const ShadeState& state, const TriangleSetup& triangle, int y, int begin, int end);

}  // namespace quorvale::platform
