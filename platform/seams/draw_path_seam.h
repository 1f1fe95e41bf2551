// Test seam: makes the software device take its general rasteriser for every draw and clear
// surfaces at once, so that a test can render the same scene through the fast paths and through
// the reference and compare them; and tells which path the last draw took, so that a test can
// prove it exercised the path it meant to. The program never includes this.
#pragma once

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
};

// The path of the last draw that drew (a refused draw leaves it as it was).
DrawPath LastDrawPath();

}  // namespace quorvale::seams
