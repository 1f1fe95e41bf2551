// Recognising two triangles that make one screen-aligned rectangle. The top-left rule gives every
// pixel centre on their shared diagonal to exactly one of them, so together they cover exactly
// the pixels whose centres lie in [left, right) x [top, bottom) of the snapped corners; and when
// the texture coordinates of all four corners lie on one plane, both triangles interpolate that
// same plane, so any pixel can be shaded from the first triangle's.
#pragma once

#include <optional>

#include "platform/d3d8/exact/setup.h"
#include "platform/d3d8/objects/pixels.h"

namespace quorvale::d3d8 {

struct ScreenRect {
  PixelRect covered;    // the covered pixels within the clip; may be empty
  AttributePlane s, t;  // the texture coordinate planes over the whole rectangle
};

// The rectangle the two triangles make, or none: both must be drawn (not culled, not empty) and
// share two vertices (same position, texture coordinates and colour once snapped) at opposite
// corners, with their other vertices at the two remaining corners of an axis-aligned rectangle.
// With texels, the four corners' texture coordinates must lie on one plane. Colours are the
// caller's to check.
std::optional<ScreenRect> FindScreenRect(const SetupVertex (&first)[3],
                                         const SetupVertex (&second)[3], Cull cull,
                                         std::optional<TexelSpace> texels, const PixelRect& clip);

}  // namespace quorvale::d3d8
