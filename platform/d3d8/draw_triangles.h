// A planned draw from start to end: each triangle is assembled from the stream, set up, walked
// and its spans shaded into the target.
#pragma once

#include "platform/d3d8/draw_validation.h"

namespace quorvale::platform {

void DrawTriangles(const DrawPlan& plan, const DrawCall& call, Surface& target);

}  // namespace quorvale::platform
