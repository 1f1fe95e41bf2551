// Exact integer helpers for the rasteriser: a 128-bit integer for attribute numerators, and
// divisions that round towards minus infinity (C++ rounds towards zero).
#pragma once

#include <cstdint>

namespace quorvale::platform {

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

}  // namespace quorvale::platform
