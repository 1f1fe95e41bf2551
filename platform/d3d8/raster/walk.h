// Triangle traversal: which pixel centres of each row a set-up triangle covers, within a clip
// rectangle. The general path solves each row exactly from the edge functions, so a row costs
// three divisions whatever its length. The stepped traversal of the fast paths gives the same
// runs without divisions: each edge's bound is a quotient and remainder stepped from one row to
// the next, so a row costs a few additions.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/d3d8/exact/setup.h"
#include "platform/d3d8/objects/pixels.h"

namespace quorvale::d3d8 {

// The covered run [begin, end) of row y within clip; false when the row covers nothing.
bool RowSpan(const TriangleSetup& triangle, int y, const PixelRect& clip, int& begin, int& end);

// Calls shade_span(y, begin, end) for every covered run, top row first.
template <class ShadeSpan>
void WalkTriangle(const TriangleSetup& triangle, const PixelRect& clip, ShadeSpan&& shade_span) {
  const int top = std::max(triangle.first_row, clip.top);
  const int bottom = std::min(triangle.last_row, clip.bottom - 1);
  for (int y = top; y <= bottom; ++y) {
    int begin = 0;
    int end = 0;
    if (RowSpan(triangle, y, clip, begin, end)) shade_span(y, begin, end);
  }
}

// The stepped traversal: exactly RowSpan's runs, one row after the other, without divisions.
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
    for (int k = 0; k < lower_count_; ++k) first = std::max(first, -lower_[k].Value());
    for (int k = 0; k < upper_count_; ++k) last = std::min(last, upper_[k].Value());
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
  // i >= -floor(k / a), with a < 0 it is i <= floor(k / -a); a bound is that quotient, stepped
  // by b a row.
  using Bound = QuotientStep<std::int64_t>;
  // With a = 0 the edge holds for the whole row or none of it: where k >= 0.
  struct Flat {
    std::int64_t k, dk;
  };

  Bound lower_[3], upper_[3];  // edges with a > 0, which bound the run from the left; a < 0
  Flat flat_[3];
  int lower_count_ = 0, upper_count_ = 0, flat_count_ = 0;
  std::int64_t left_, right_;  // the clip's columns, inclusive
};

}  // namespace quorvale::d3d8
