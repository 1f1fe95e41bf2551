/*
 * Prepares the first row of a division-free walk, sorting the edges by the side from which they
 * bound a row.
 */
#include "platform/d3d8/raster/stepped_walk.h"

#include "platform/d3d8/raster/exact_math.h"

namespace quorvale::platform {

RowSpanStepper::RowSpanStepper(const TriangleSetup& triangle, int y, const PixelRect& clip)
    : left_(clip.left), right_(clip.right - 1) {
  for (const EdgeFunction& edge : triangle.edges) {
    const std::int64_t k = edge.b * y + edge.c - edge.bias;
    if (edge.a == 0) {
      flat_[flat_count_++] = {k, edge.b};
      continue;
    }
    Bound bound{};
    bound.divisor = edge.a > 0 ? edge.a : -edge.a;
    // With a = -512, b = -256 and k = 1300: q = 2, r = 276, dq = -1, dr = 256. One step gives 1
    // and 532, carried to 2 and 20.
    bound.q = FloorDiv(k, bound.divisor);
    bound.r = k - bound.q * bound.divisor;
    bound.dq = FloorDiv(edge.b, bound.divisor);
    bound.dr = edge.b - bound.dq * bound.divisor;
    if (edge.a > 0) {
      lower_[lower_count_++] = bound;
    } else {
      upper_[upper_count_++] = bound;
    }
  }
}

}  // namespace quorvale::platform
