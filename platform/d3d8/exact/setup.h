// Triangle setup: snaps a screen triangle onto the fixed-point grid, culls it, and turns it into
// plain records that traversal only evaluates: three edge functions and the attribute planes.
//
// Everything here is exact integer arithmetic. Positions are snapped to 1/2^kSubpixelBits of a
// pixel; edge functions are 64-bit; an attribute is a plane whose value at a pixel is a quotient
// of a 128-bit numerator by the triangle's doubled area, floored, so no step ever drifts.
#pragma once

#include <d3d8.h>

#include <cstdint>
#include <optional>

#include "platform/d3d8/exact/exact_math.h"

namespace quorvale::d3d8 {

// Vertex positions are snapped to 1/256 pixel.
constexpr int kSubpixelBits = 8;
constexpr std::int64_t kFixedOne = std::int64_t{1} << kSubpixelBits;

// Where a pixel is sampled, in fixed units from its integer coordinates: pre-transformed vertices
// of this platform put pixel centres on the integers, so pixel (i, j) is sampled at (i, j).
constexpr std::int64_t kPixelCentre = 0;

// The largest |x| or |y| a vertex may have, in pixels. Snapped positions then stay below 2^28,
// edge deltas below 2^29, and edge values (two products of deltas) below 2^59, inside the 64-bit
// edge functions; attribute numerators (edge value times a coordinate below 2^40) need 128 bits.
// A draw with a vertex beyond this is refused rather than overflow.
constexpr float kMaxCoordinate = 1 << 20;

// Texture coordinates become texel units with 16 fraction bits (1/65536 texel): exact for every
// coordinate that is a multiple of that, as the program's tables are: multiples of 1/1024, which
// are whole units on an edge of any size.
constexpr int kTexelFractionBits = 16;

// The largest |u| or |v| a draw may use: with edges up to 8192 texels, snapped coordinates stay
// below 2^40.
constexpr float kMaxTexCoord = 1 << 10;

// A vertex as setup reads it: position in pixels, texture coordinates, diffuse colour (ARGB).
struct SetupVertex {
  float x, y, z, rhw;
  float u, v;
  DWORD diffuse;
};

enum class Cull { kNone, kClockwise, kCounterClockwise };

// Inside where a * i + b * j + c >= bias, at pixel (i, j). The edge function is zero on the edge,
// positive towards the triangle's inside.
struct EdgeFunction {
  std::int64_t a, b, c;
  std::int64_t bias;  // 0 on a top or left edge, 1 elsewhere (see MakeEdge)
};

// floor((a * i + b * j + c) / denominator) at pixel (i, j); denominator > 0.
struct AttributePlane {
  Int128 a, b, c;
  std::int64_t denominator;
};

// The plane's value at pixel (x, y), then one pixel further right at each Step, or with down one
// row further down.
inline QuotientStep<Int128> StepPlane(const AttributePlane& plane, int x, int y,
                                      bool down = false) {
  return {plane.a * x + plane.b * y + plane.c, down ? plane.b : plane.a, plane.denominator};
}

struct TriangleSetup {
  EdgeFunction edges[3];
  int first_row, last_row;   // the pixel rows whose centres can lie inside, inclusive
  AttributePlane s, t;       // texel coordinates << kTexelFractionBits
  AttributePlane colour[4];  // blue, green, red, alpha, rounded to nearest
  bool colour_varies;        // false: every pixel takes flat_colour
  DWORD flat_colour;
};

// The size of the texture the draw samples, for turning u, v into texel units.
struct TexelSpace {
  int width;
  int height;
};

// A position in pixels snapped to the fixed-point grid (rounded to nearest), and a texture
// coordinate of a size-texel edge in texel units with kTexelFractionBits fraction bits.
std::int64_t SnapPosition(float coordinate);
std::int64_t SnapTexel(float coordinate, int size);

// False when the triangle is culled or has no area once snapped. Without texels (nothing is
// sampled) the texture coordinates are not read.
bool SetUpTriangle(const SetupVertex (&vertices)[3], Cull cull, std::optional<TexelSpace> texels,
                   TriangleSetup& setup);

}  // namespace quorvale::d3d8
