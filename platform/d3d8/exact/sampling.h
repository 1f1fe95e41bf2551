// Point sampling with the addressing modes the device implements (wrap and clamp), and the test
// seam's inexact coordinates that the general path may sample instead.
#pragma once

#include <d3d8.h>

#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/d3d8/exact/exact_math.h"
#include "platform/d3d8/exact/setup.h"
#include "platform/d3d8/objects/pixels.h"
#include "platform/seams/draw_path_seam.h"

namespace quorvale::d3d8 {

enum class Addressing { kWrap, kClamp };

// WRAP and CLAMP; mirror (and anything else) is outside the subset.
std::optional<Addressing> AddressingFor(DWORD mode);

// Texel index i of any integer; result in [0, size - 1]: a true modulo, also for i < 0.
inline int WrapTexel(std::int64_t i, int size) {
  const std::int64_t m = i % size;
  return static_cast<int>(m < 0 ? m + size : m);
}

// Texel index i of any integer; result in [0, size - 1].
inline int ClampTexel(std::int64_t i, int size) {
  return static_cast<int>(std::clamp<std::int64_t>(i, 0, size - 1));
}

inline int AddressTexel(Addressing mode, std::int64_t i, int size) {
  return mode == Addressing::kWrap ? WrapTexel(i, size) : ClampTexel(i, size);
}

// AddressTexel for tables built once per draw, where most indices are already inside the
// texture and skip the division.
inline int AddressTexelQuick(Addressing mode, std::int64_t i, int size) {
  return i >= 0 && i < size ? static_cast<int>(i) : AddressTexel(mode, i, size);
}

// The texel whose cell [k, k + 1) holds a coordinate in texel units with kTexelFractionBits
// fraction bits: floor(u * W), so a point exactly on a border takes the higher texel.
inline std::int64_t PointTexel(Int128 fixed_coordinate) {
  return static_cast<std::int64_t>(fixed_coordinate >> kTexelFractionBits);
}

struct Sampler {
  const PixelBuffer* level;  // level 0 of the texture
  Addressing u, v;

  std::uint32_t Sample(Int128 s, Int128 t) const {
    return SampleTexel(PointTexel(s), PointTexel(t));
  }

  // Texel (i, j) once addressed.
  std::uint32_t SampleTexel(std::int64_t i, std::int64_t j) const {
    return level->At(AddressTexel(u, i, level->width), AddressTexel(v, j, level->height));
  }
};

// Inexact interpolation on demand (seams/draw_path_seam.h): the exact texture coordinate of a
// pixel, taken as the 32-bit float a device would hold, moved a few units in the last place, and
// sampled as that float. Only the general path applies it; while it is on, draws take that path.
// The nudge in force, or null when interpolation is exact.
const seams::TexCoordNudge* ActiveTexCoordNudge();

// The texel index, before addressing, of a coordinate in texel units of a size-texel edge
// (kTexelFractionBits fraction bits) once its float value is moved by ulps units in the last place.
std::int64_t NudgedTexel(Int128 fixed_coordinate, int size, int ulps);

}  // namespace quorvale::d3d8
