// The fast path for triangles in general: traversal stepped without divisions (RowSpanStepper in
// raster/walk.h) and spans shaded with exact whole-unit texture steps (stepped_span.h).
#pragma once

#include "platform/d3d8/fast/cascade.h"
#include "platform/d3d8/objects/surface.h"

namespace quorvale::platform {

// Draws every triangle of the draw; false, before anything is written, when some drawn
// triangle's texture coordinates do not step by whole units along a row.
bool DrawSteppedTriangles(const FastDraw& draw, Surface& target);

}  // namespace quorvale::platform
