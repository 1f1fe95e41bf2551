#include "tools/frames/sized_tables.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quorvale::frames {

namespace {

constexpr int kMaxDeviceMagnification = 4;
using Wide = std::int64_t;

// A float of the tables as a whole number of 2^-kFractionBits: every u of a display of at most
// 2048 pixels is at least 0.5 / 2048 = 2^-12 and has 24 significant bits, so 35 fraction bits hold
// it exactly; size * edge * 2^36 stays below 2^59.
constexpr int kFractionBits = 35;

Wide Fixed(float value) {
  return static_cast<Wide>(std::ldexp(static_cast<double>(value), kFractionBits));
}

// Along one axis the display's u grows from u0 at pixel 0 to u1 at pixel edge, the same plane in
// both triangles; pixel x samples u0 + (u1 - u0) x / edge, which is texel size * u of the source.
bool AxisKeepsMargin(float u0, float u1, int edge, int size, int eighths) {
  const Wide unit = static_cast<Wide>(edge) << kFractionBits;  // one texel, times edge
  for (int x = 0; x < edge; ++x) {
    const Wide at = size * (Fixed(u0) * edge + (Fixed(u1) - Fixed(u0)) * x);
    const Wide into = ((at % unit) + unit) % unit;
    if (8 * into < eighths * unit || 8 * (unit - into) < eighths * unit) return false;
  }
  return true;
}

}  // namespace

SizedTables TablesFor(int size, int magnification) {
  const float edge = static_cast<float>(size);
  const float display_edge = static_cast<float>(size * magnification);
  SizedTables tables{};
  for (int i = 0; i < 4; ++i) {
    tables.seed[i] = QuadVertex(i, edge);
    tables.display[i] = QuadVertex(i, display_edge);
  }
  for (int i = 0; i < 12; ++i) tables.map[i] = MapVertex(i, edge);
  return tables;
}

bool DisplayKeepsMargin(int size, int magnification, int eighths) {
  const SizedTables tables = TablesFor(size, magnification);
  const ScreenVertex& left = tables.display[0];
  const ScreenVertex& right = tables.display[1];
  // The quad is square and its v runs down as its u runs across, by the same floats.
  return left.u == left.v && right.u == tables.display[2].v &&
         AxisKeepsMargin(left.u, right.u, size * magnification, size, eighths);
}

int DeviceMagnification(int size, int scale) {
  for (int m = std::min(scale, kMaxDeviceMagnification); m > 1; --m) {
    if (DisplayKeepsMargin(size, m, 1)) return m;
  }
  return 1;
}

}  // namespace quorvale::frames
