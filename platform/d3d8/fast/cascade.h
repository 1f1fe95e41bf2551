// Drawing a planned draw: the fast paths are tried once per draw, in order, each checking its own
// preconditions before it writes anything; a draw that none takes goes to the general path.
// Every fast path gives exactly the general path's pixels.
#pragma once

#include "platform/d3d8/draw/draw_plan.h"

namespace quorvale::platform {

void DrawTriangles(const DrawPlan& plan, const DrawCall& call, Surface& target);

}  // namespace quorvale::platform
