// Span shading when texture coordinates step by a whole number of units per pixel: the first
// pixel's coordinates come from the exact plane, and each next pixel adds the exact step, so every
// pixel samples the same texel as the general path. A span that stays inside the texture needs no
// addressing, and one whose steps are whole texels is a strided copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/d3d8/draw/stage_combiner.h"
#include "platform/d3d8/exact/sampling.h"
#include "platform/d3d8/exact/setup.h"

namespace quorvale::d3d8 {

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
// bits when the plane steps by whole units, else with the exact 128-bit quotient step. Every pixel
// visited must be one the plane's triangle covers, so that its value lies within the vertices'
// values.
template <class Visit>
void WalkPlaneLine(const AttributePlane& plane, int x, int y, bool down, int count, Visit visit) {
  QuotientStep<Int128> walker = StepPlane(plane, x, y, down);
  if (const std::optional<std::int64_t> step =
          WholeStep(down ? plane.b : plane.a, plane.denominator)) {
    auto value = static_cast<std::int64_t>(walker.Value());
    for (int i = 0; i < count; ++i, value += *step) visit(value);
    return;
  }
  for (int i = 0; i < count; ++i, walker.Step()) visit(static_cast<std::int64_t>(walker.Value()));
}

// A coordinate plane whose step along a row is a whole number of units, walked row by row: along
// any row its value at x is row value + step * x exactly, and the row values step exactly too.
class RowCoordinates {
 public:
  // Only for planes where it is exact: a is a multiple of the denominator, and not too large.
  static bool Exact(const AttributePlane& plane) {
    return WholeStep(plane.a, plane.denominator).has_value();
  }

  RowCoordinates(const AttributePlane& plane, int y)
      : step_(static_cast<std::int64_t>(plane.a / plane.denominator)),
        row_(StepPlane(plane, 0, y, true)) {}

  std::int64_t Step() const { return step_; }
  // The value at column x of the current row, which must be a covered pixel (so that it lies
  // within the vertices' values, far inside 64 bits).
  std::int64_t At(int x) const {
    return static_cast<std::int64_t>(row_.Value() + Int128{step_} * x);
  }
  void NextRow() { row_.Step(); }

 private:
  std::int64_t step_;
  QuotientStep<Int128> row_;  // the value at column 0
};

// Shades spans of one triangle or rectangle, whose coordinates step by s_step and t_step.
class SteppedSpanShader {
 public:
  SteppedSpanShader(const Sampler& sampler, TexelTransform transform, std::int64_t s_step,
                    std::int64_t t_step);

  // Writes count > 0 pixels from out[0], the first sampling at (s, t). Out of line, so that the
  // caller's walk keeps its registers.
  void Shade(std::uint32_t* out, int count, std::int64_t s, std::int64_t t) const;

 private:
  static constexpr std::int64_t kTexelUnit = std::int64_t{1} << kTexelFractionBits;

  bool Inside(std::int64_t s, std::int64_t t, int count) const;
  void ShadeStrided(std::uint32_t* out, int count, std::int64_t s, std::int64_t t) const;
  void ShadeStepped(std::uint32_t* out, int count, std::int64_t s, std::int64_t t) const;

  const PixelBuffer* level_;
  Addressing u_, v_;
  TexelTransform transform_;
  bool pass_through_;  // the transform keeps every bit
  std::int64_t s_step_, t_step_;
  bool strided_;           // both steps are whole texels
  std::ptrdiff_t stride_;  // then, the step in memory
};

}  // namespace quorvale::d3d8
