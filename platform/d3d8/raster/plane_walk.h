// Walking an attribute plane along a line of pixels: floor(N / d) as N grows by a fixed step per
// pixel, kept as an exact quotient and remainder, so stepping gives the same value as evaluating
// every pixel; and in plain 64-bit additions where the step is a whole number of units.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/d3d8/raster/exact_math.h"
#include "platform/d3d8/raster/setup.h"

namespace quorvale::platform {

class PlaneWalker {
 public:
  // At pixel (x, y), stepping one pixel right; with step_down, one row down instead.
  PlaneWalker(const AttributePlane& plane, int x, int y, bool step_down = false)
      : d_(plane.denominator) {
    const Int128 d{d_};
    const Int128 n = plane.a * x + plane.b * y + plane.c;
    const Int128 step = step_down ? plane.b : plane.a;
    q_ = FloorDiv(n, d);
    r_ = static_cast<std::int64_t>(n - q_ * d);
    dq_ = FloorDiv(step, d);
    dr_ = static_cast<std::int64_t>(step - dq_ * d);
  }

  Int128 Value() const { return q_; }

  void Step() {
    q_ += dq_;
    r_ += dr_;
    if (r_ >= d_) {
      r_ -= d_;
      ++q_;
    }
  }

 private:
  std::int64_t d_;
  Int128 q_, dq_;
  std::int64_t r_, dr_;  // 0 <= r_ < d_ and 0 <= dr_ < d_
};

// The largest step per pixel the fast paths take in 64 bits (in texel units with fraction bits),
// so that stepping past a line's end stays far inside them.
constexpr std::int64_t kMaxFastStep = std::int64_t{1} << 40;

// numerator / denominator when it is a whole number no larger than kMaxFastStep.
inline std::optional<std::int64_t> WholeStep(Int128 numerator, std::int64_t denominator) {
  if (numerator % denominator != 0) return std::nullopt;
  const Int128 step = numerator / denominator;
  if (step > kMaxFastStep || step < -kMaxFastStep) return std::nullopt;
  return static_cast<std::int64_t>(step);
}

// Calls visit(value) for count pixels from (x, y) on, to the right or with down downwards: in 64
// bits when the plane steps by whole units, else with the 128-bit walker. Every pixel visited
// must be one the plane's triangle covers, so that its value lies within the vertices' values.
template <class Visit>
void WalkLine(const AttributePlane& plane, int x, int y, bool down, int count, Visit visit) {
  PlaneWalker walker(plane, x, y, down);
  if (const std::optional<std::int64_t> step =
          WholeStep(down ? plane.b : plane.a, plane.denominator)) {
    auto value = static_cast<std::int64_t>(walker.Value());
    for (int i = 0; i < count; ++i, value += *step) visit(value);
    return;
  }
  for (int i = 0; i < count; ++i, walker.Step()) visit(static_cast<std::int64_t>(walker.Value()));
}

}  // namespace quorvale::platform
