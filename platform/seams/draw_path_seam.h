// Test seam: makes the software device take its general rasteriser for every draw and clear
// surfaces at once, so that a test can render the same scene through the fast paths and through
// the reference and compare them; and tells which path the last draw took, so that a test can
// prove it exercised the path it meant to; and makes the general rasteriser interpolate texture
// coordinates inexactly, as real devices do. The program never includes this.
#pragma once

#include <functional>

namespace quorvale::seams {

// On: no fast path and no deferred clear until it is turned off again.
void UseGeneralPathOnly(bool general_only);

enum class DrawPath {
  kNone,       // no draw yet
  kGeneral,    // the general rasteriser
  kRectFill,   // a screen-aligned rectangle of one colour
  kRectBlit,   // a screen-aligned rectangle, s along x and t along y
  kRectRows,   // a screen-aligned rectangle, any affine texture mapping
  kTriangles,  // triangles with exactly stepped traversal and texture coordinates
  kRepeated,   // the last draw that covered the whole target again, onto what it wrote: nothing
               // written, a pending clear dropped
};

// The path of the last draw that drew (a refused draw leaves it as it was).
DrawPath LastDrawPath();

// How many units in the last place an inexact interpolation is off at pixel (x, y), for the
// texture coordinate u (axis 0) or v (axis 1) as a 32-bit float; negative is downwards.
using TexCoordNudge = std::function<int(int x, int y, int axis)>;

// While set, every draw takes the general rasteriser, which moves each texture coordinate it
// interpolates by the nudge before it point-samples, as a device that rounds there would. An
// empty function makes interpolation exact again.
void NudgeTexCoords(TexCoordNudge nudge);

}  // namespace quorvale::seams
