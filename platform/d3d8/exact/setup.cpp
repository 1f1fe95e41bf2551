#include "platform/d3d8/exact/setup.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quorvale::d3d8 {
namespace {

struct FixedPoint {
  std::int64_t x, y;
};

// Twice the signed area; positive when the triangle turns clockwise on screen (y grows down).
std::int64_t DoubledArea(const FixedPoint (&p)[3]) {
  return (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x);
}

bool Culled(std::int64_t area, Cull cull) {
  if (area == 0) return true;
  if (cull == Cull::kCounterClockwise) return area < 0;
  if (cull == Cull::kClockwise) return area > 0;
  return false;
}

// The edge from `from` to `to` of a clockwise triangle, evaluated at pixel centres.
EdgeFunction MakeEdge(FixedPoint from, FixedPoint to) {
  const std::int64_t dx = to.x - from.x;
  const std::int64_t dy = to.y - from.y;
  EdgeFunction edge;
  edge.a = -dy * kFixedOne;
  edge.b = dx * kFixedOne;
  edge.c = dx * (kPixelCentre - from.y) - dy * (kPixelCentre - from.x);
  // Top-left rule: a centre exactly on an edge belongs to the triangle only when the edge is a
  // top edge (horizontal, inside below) or a left edge (going up), so shared edges count once.
  const bool top_or_left = dy < 0 || (dy == 0 && dx > 0);
  edge.bias = top_or_left ? 0 : 1;
  return edge;
}

// The plane through the three vertex values; edge k lies opposite vertex k.
AttributePlane MakePlane(const EdgeFunction (&edges)[3], const std::int64_t (&values)[3],
                         std::int64_t area) {
  AttributePlane plane{0, 0, 0, area};
  for (int k = 0; k < 3; ++k) {
    plane.a += Int128{values[k]} * edges[k].a;
    plane.b += Int128{values[k]} * edges[k].b;
    plane.c += Int128{values[k]} * edges[k].c;
  }
  return plane;
}

// floor(x + 1/2) of the plane: the same plane over twice the denominator, moved up by half.
AttributePlane Rounded(AttributePlane plane) {
  const std::int64_t area = plane.denominator;
  return {2 * plane.a, 2 * plane.b, 2 * plane.c + area, 2 * area};
}

void SetUpColour(const SetupVertex (&v)[3], const EdgeFunction (&edges)[3], std::int64_t area,
                 TriangleSetup& setup) {
  setup.flat_colour = v[0].diffuse;
  setup.colour_varies = v[1].diffuse != v[0].diffuse || v[2].diffuse != v[0].diffuse;
  for (int channel = 0; channel < 4; ++channel) {
    const int shift = 8 * channel;
    const std::int64_t values[3] = {(v[0].diffuse >> shift) & 0xFF, (v[1].diffuse >> shift) & 0xFF,
                                    (v[2].diffuse >> shift) & 0xFF};
    setup.colour[channel] = Rounded(MakePlane(edges, values, area));
  }
}

void SetUpTexture(const SetupVertex (&v)[3], std::optional<TexelSpace> texels, std::int64_t area,
                  TriangleSetup& setup) {
  if (!texels) {
    setup.s = setup.t = AttributePlane{0, 0, 0, area};
    return;
  }
  const std::int64_t s[3] = {SnapTexel(v[0].u, texels->width), SnapTexel(v[1].u, texels->width),
                             SnapTexel(v[2].u, texels->width)};
  const std::int64_t t[3] = {SnapTexel(v[0].v, texels->height), SnapTexel(v[1].v, texels->height),
                             SnapTexel(v[2].v, texels->height)};
  setup.s = MakePlane(setup.edges, s, area);
  setup.t = MakePlane(setup.edges, t, area);
}

}  // namespace

std::int64_t SnapPosition(float coordinate) {
  return std::llround(static_cast<double>(coordinate) * static_cast<double>(kFixedOne));
}

// u * size is exact in a double (a float times an edge of at most 2^13), and so is the shift.
std::int64_t SnapTexel(float coordinate, int size) {
  return std::llround(static_cast<double>(coordinate) * size *
                      static_cast<double>(std::int64_t{1} << kTexelFractionBits));
}

bool SetUpTriangle(const SetupVertex (&vertices)[3], Cull cull, std::optional<TexelSpace> texels,
                   TriangleSetup& setup) {
  SetupVertex v[3] = {vertices[0], vertices[1], vertices[2]};
  FixedPoint p[3];
  for (int k = 0; k < 3; ++k) p[k] = {SnapPosition(v[k].x), SnapPosition(v[k].y)};
  std::int64_t area = DoubledArea(p);
  if (Culled(area, cull)) return false;
  if (area < 0) {  // a kept counter-clockwise triangle is walked as its clockwise twin
    std::swap(v[1], v[2]);
    std::swap(p[1], p[2]);
    area = -area;
  }
  setup.edges[0] = MakeEdge(p[1], p[2]);
  setup.edges[1] = MakeEdge(p[2], p[0]);
  setup.edges[2] = MakeEdge(p[0], p[1]);

  const std::int64_t top = std::min({p[0].y, p[1].y, p[2].y});
  const std::int64_t bottom = std::max({p[0].y, p[1].y, p[2].y});
  setup.first_row = static_cast<int>(CeilDiv(top - kPixelCentre, kFixedOne));
  setup.last_row = static_cast<int>(FloorDiv(bottom - kPixelCentre, kFixedOne));

  SetUpTexture(v, texels, area, setup);
  SetUpColour(v, setup.edges, area, setup);
  return true;
}

}  // namespace quorvale::d3d8
