// The general path, and the reference every fast path is measured against: each triangle is
// assembled from the stream, set up, walked and its spans shaded pixel by pixel into the target.
#pragma once

#include "platform/d3d8/draw/draw_plan.h"

namespace quorvale::platform {

void DrawGeneral(const DrawPlan& plan, const DrawCall& call, Surface& target);

}  // namespace quorvale::platform
