// The fast path for two triangles that make a screen-aligned rectangle (see rect_detect.h): a
// flat fill when no texel is read; a separable blit when s depends on x alone and t on y alone
// (each distinct texel row expanded once through the column runs, then copied to the rows below
// that sample the same texel row); otherwise one affine span per row.
#pragma once

#include "platform/d3d8/fast/cascade.h"
#include "platform/d3d8/objects/surface.h"

namespace quorvale::platform {

// Draws a two-triangle draw that makes a rectangle; false, before anything is written, when it
// does not make one or no exact way of shading it applies. A rectangle that covers the whole
// target drops the target's pending clear instead of writing it.
bool DrawScreenRect(const FastDraw& draw, Surface& target);

}  // namespace quorvale::platform
