// Traversal without divisions: the covered run of each row of a set-up triangle, exactly as
// RowSpan gives it, but each edge's bound is a quotient and remainder stepped from one row to the
// next, so a row costs a few additions instead of three 64-bit divisions.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/d3d8/objects/pixels.h"
#include "platform/d3d8/raster/setup.h"

namespace quorvale::platform {

class RowSpanStepper {
 public:
  // At row y of triangle, within clip.
  RowSpanStepper(const TriangleSetup& triangle, int y, const PixelRect& clip);

  // The covered run [begin, end) of the current row; false when it covers nothing.
  bool Span(int& begin, int& end) const {
    for (int k = 0; k < flat_count_; ++k) {
      if (flat_[k].k < 0) return false;
    }
    std::int64_t first = left_;
    std::int64_t last = right_;
    for (int k = 0; k < lower_count_; ++k) first = std::max(first, -lower_[k].q);
    for (int k = 0; k < upper_count_; ++k) last = std::min(last, upper_[k].q);
    if (first > last) return false;
    begin = static_cast<int>(first);
    end = static_cast<int>(last + 1);
    return true;
  }

  void NextRow() {
    for (int k = 0; k < lower_count_; ++k) lower_[k].Step();
    for (int k = 0; k < upper_count_; ++k) upper_[k].Step();
    for (int k = 0; k < flat_count_; ++k) flat_[k].k += flat_[k].dk;
  }

 private:
  // Along a row an edge holds where a * i + k >= 0, k = b * y + c - bias: with a > 0 that is
  // i >= -floor(k / a), with a < 0 it is i <= floor(k / -a); q is that quotient, stepped.
  struct Bound {
    std::int64_t q, r;     // floor(k / divisor) and the remainder, 0 <= r < divisor
    std::int64_t dq, dr;   // the same for the step of k per row (b)
    std::int64_t divisor;  // |a| > 0

    void Step() {
      q += dq;
      r += dr;
      if (r >= divisor) {
        r -= divisor;
        ++q;
      }
    }
  };
  // With a = 0 the edge holds for the whole row or none of it: where k >= 0.
  struct Flat {
    std::int64_t k, dk;
  };

  Bound lower_[3], upper_[3];  // edges with a > 0, which bound the run from the left; a < 0
  Flat flat_[3];
  int lower_count_ = 0, upper_count_ = 0, flat_count_ = 0;
  std::int64_t left_, right_;  // the clip's columns, inclusive
};

}  // namespace quorvale::platform
