// The general path, and the reference every fast path is measured against: each triangle is
// assembled from the stream, set up (setup.h), walked row by row (walk.h), and every covered pixel
// of its spans takes its exact texel (or, under the test seam's nudge, the texel of its nudged
// coordinate) and diffuse colour, goes through stage 0 and is written to the target.
#pragma once

#include "platform/d3d8/draw/draw_plan.h"

namespace quorvale::d3d8 {

void DrawGeneral(const DrawPlan& plan, const DrawCall& call, Surface& target);

}  // namespace quorvale::d3d8
