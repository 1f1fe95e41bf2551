/*
 * Solves a triangle's edge tests for the columns a row covers, in two ways that agree. RowSpan
 * divides afresh on each row; RowSpanStepper divides only when constructed and leaves later rows
 * to additions.
 */
#include "platform/d3d8/raster/walk.h"

#include <cstdint>

namespace quorvale::d3d8 {

bool RowSpan(const TriangleSetup& triangle, int y, const PixelRect& clip, int& begin, int& end) {
  std::int64_t first = clip.left;
  std::int64_t last = clip.right - 1;
  for (const EdgeFunction& edge : triangle.edges) {
    // Along the row the edge test is a * i + k >= 0: a half-line of columns, or all or none.
    const std::int64_t k = edge.b * y + edge.c - edge.bias;
    if (edge.a > 0) {
      // Rounds up to the first column that passes: a = 512 and k = -1300 give 3, as 512 * 3 - 1300
      // = 236.
      first = std::max(first, CeilDiv(-k, edge.a));
    } else if (edge.a < 0) {
      last = std::min(last, FloorDiv(k, -edge.a));
    } else if (k < 0) {
      return false;
    }
  }
  if (first > last) return false;
  begin = static_cast<int>(first);
  end = static_cast<int>(last + 1);
  return true;
}

RowSpanStepper::RowSpanStepper(const TriangleSetup& triangle, int y, const PixelRect& clip)
    : left_(clip.left), right_(clip.right - 1) {
  for (const EdgeFunction& edge : triangle.edges) {
    const std::int64_t k = edge.b * y + edge.c - edge.bias;
    if (edge.a == 0) {
      flat_[flat_count_++] = {k, edge.b};
      continue;
    }
    // Dividing by |a| serves both sides: for a > 0 Span negates the quotient, since ceil(-k / a) =
    // -floor(k / a).
    const Bound bound(k, edge.b, edge.a > 0 ? edge.a : -edge.a);
    if (edge.a > 0) {
      lower_[lower_count_++] = bound;
    } else {
      upper_[upper_count_++] = bound;
    }
  }
}

}  // namespace quorvale::d3d8
