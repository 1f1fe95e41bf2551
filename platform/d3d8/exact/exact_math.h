// Exact integer helpers for the rasteriser: a 128-bit integer for attribute numerators, divisions
// that round towards minus infinity (C++ rounds towards zero), and the one exact quotient step
// that both the general path's planes and the stepped edges walk with.
#pragma once

#include <cstdint>

namespace quorvale::d3d8 {

__extension__ typedef __int128 Int128;

// floor(n / d) for d > 0.
template <class Int>
constexpr Int FloorDiv(Int n, Int d) {
  const Int q = n / d;
  return (n % d != 0 && n < 0) ? q - 1 : q;
}

// ceil(n / d) for d > 0.
template <class Int>
constexpr Int CeilDiv(Int n, Int d) {
  return -FloorDiv<Int>(-n, d);
}

// floor(n / d) as n grows by a fixed step, kept as an exact quotient and remainder, so that
// stepping gives the same value as dividing afresh every time. Int holds numerators and
// quotients; the divisor, and so every remainder, fits in 64 bits.
template <class Int>
class QuotientStep {
 public:
  // Holds no value until one is assigned: the stepped traversal fills only the bounds it uses,
  // once per triangle, and should not pay for clearing the others.
  QuotientStep() = default;
  QuotientStep(Int numerator, Int step, std::int64_t divisor) : d_(divisor) {
    const Int d{divisor};
    q_ = FloorDiv(numerator, d);
    r_ = static_cast<std::int64_t>(numerator - q_ * d);
    dq_ = FloorDiv(step, d);
    dr_ = static_cast<std::int64_t>(step - dq_ * d);
  }

  Int Value() const { return q_; }

  void Step() {
    q_ += dq_;
    r_ += dr_;
    if (r_ >= d_) {
      r_ -= d_;
      ++q_;
    }
  }

 private:
  Int q_, dq_;
  std::int64_t r_, dr_;  // 0 <= r_ < d_ and 0 <= dr_ < d_
  std::int64_t d_;
};

}  // namespace quorvale::d3d8
