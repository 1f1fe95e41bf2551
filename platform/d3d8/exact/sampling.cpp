#include "platform/d3d8/exact/sampling.h"

#include <cmath>
#include <limits>
#include <utility>

namespace quorvale::d3d8 {

std::optional<Addressing> AddressingFor(DWORD mode) {
  if (mode == D3DTADDRESS_WRAP) return Addressing::kWrap;
  if (mode == D3DTADDRESS_CLAMP) return Addressing::kClamp;
  return std::nullopt;
}

namespace {

seams::TexCoordNudge g_nudge;

}  // namespace

const seams::TexCoordNudge* ActiveTexCoordNudge() { return g_nudge ? &g_nudge : nullptr; }

// The quotient is far finer in a double than the float it is rounded to, so the float is the one
// a device would hold; the float times an edge below 2^14 is exact in a double again.
std::int64_t NudgedTexel(Int128 fixed_coordinate, int size, int ulps) {
  const double units = static_cast<double>(size) * static_cast<double>(1 << kTexelFractionBits);
  auto u = static_cast<float>(static_cast<double>(fixed_coordinate) / units);
  const float towards =
      ulps < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
  for (int k = 0; k < (ulps < 0 ? -ulps : ulps); ++k) u = std::nextafter(u, towards);
  return static_cast<std::int64_t>(std::floor(static_cast<double>(u) * size));
}

}  // namespace quorvale::d3d8

namespace quorvale::seams {

void NudgeTexCoords(TexCoordNudge nudge) { d3d8::g_nudge = std::move(nudge); }

}  // namespace quorvale::seams
