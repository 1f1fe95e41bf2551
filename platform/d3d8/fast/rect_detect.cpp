#include "platform/d3d8/fast/rect_detect.h"

#include <algorithm>
#include <cstdint>

#include "platform/d3d8/exact/exact_math.h"

namespace quorvale::d3d8 {
namespace {

// A vertex as setup sees it: snapped position and texel coordinates, and its colour.
struct Corner {
  std::int64_t x, y, s, t;
  DWORD diffuse;
  friend bool operator==(const Corner&, const Corner&) = default;
};

Corner Snapped(const SetupVertex& v, std::optional<TexelSpace> texels) {
  Corner corner{SnapPosition(v.x), SnapPosition(v.y), 0, 0, v.diffuse};
  if (texels) {
    corner.s = SnapTexel(v.u, texels->width);
    corner.t = SnapTexel(v.v, texels->height);
  }
  return corner;
}

// The two triangles' corners as shared diagonal (p, q) and the others (a from the first, b from
// the second); false unless exactly two corners are shared.
bool SplitCorners(const Corner (&first)[3], const Corner (&second)[3], Corner (&diagonal)[2],
                  Corner& a, Corner& b) {
  int shared = 0;
  bool first_shared[3] = {false, false, false};
  bool second_shared[3] = {false, false, false};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      if (first[i] != second[j] || first_shared[i] || second_shared[j]) continue;
      if (shared == 2) return false;
      diagonal[shared++] = first[i];
      first_shared[i] = second_shared[j] = true;
    }
  }
  if (shared != 2) return false;
  for (int i = 0; i < 3; ++i) {
    if (!first_shared[i]) a = first[i];
    if (!second_shared[i]) b = second[i];
  }
  return true;
}

bool At(const Corner& corner, std::int64_t x, std::int64_t y) {
  return corner.x == x && corner.y == y;
}

// p and q opposite corners, a and b the other two, in either order.
bool FormRectangle(const Corner& p, const Corner& q, const Corner& a, const Corner& b) {
  if (p.x == q.x || p.y == q.y) return false;
  return (At(a, p.x, q.y) && At(b, q.x, p.y)) || (At(a, q.x, p.y) && At(b, p.x, q.y));
}

// One plane through all four: the corners across the diagonal average to the same value.
bool OnePlane(const Corner& p, const Corner& q, const Corner& a, const Corner& b) {
  return p.s + q.s == a.s + b.s && p.t + q.t == a.t + b.t;
}

// Pixel centres in [low, high) of fixed-point coordinates: [ceil(low), ceil(high)) in pixels.
int FirstCentreAtOrAfter(std::int64_t fixed) {
  return static_cast<int>(CeilDiv(fixed - kPixelCentre, kFixedOne));
}

PixelRect Covered(const Corner& p, const Corner& q, const PixelRect& clip) {
  const PixelRect whole{
      FirstCentreAtOrAfter(std::min(p.x, q.x)), FirstCentreAtOrAfter(std::min(p.y, q.y)),
      FirstCentreAtOrAfter(std::max(p.x, q.x)), FirstCentreAtOrAfter(std::max(p.y, q.y))};
  PixelRect covered{std::max(whole.left, clip.left), std::max(whole.top, clip.top),
                    std::min(whole.right, clip.right), std::min(whole.bottom, clip.bottom)};
  if (covered.right < covered.left) covered.right = covered.left;
  if (covered.bottom < covered.top) covered.bottom = covered.top;
  return covered;
}

}  // namespace

std::optional<ScreenRect> FindScreenRect(const SetupVertex (&first)[3],
                                         const SetupVertex (&second)[3], Cull cull,
                                         std::optional<TexelSpace> texels, const PixelRect& clip) {
  TriangleSetup first_setup;
  TriangleSetup second_setup;
  if (!SetUpTriangle(first, cull, texels, first_setup) ||
      !SetUpTriangle(second, cull, texels, second_setup)) {
    return std::nullopt;
  }
  const Corner first_corners[3] = {Snapped(first[0], texels), Snapped(first[1], texels),
                                   Snapped(first[2], texels)};
  const Corner second_corners[3] = {Snapped(second[0], texels), Snapped(second[1], texels),
                                    Snapped(second[2], texels)};
  Corner diagonal[2] = {};
  Corner a{};
  Corner b{};
  if (!SplitCorners(first_corners, second_corners, diagonal, a, b) ||
      !FormRectangle(diagonal[0], diagonal[1], a, b) || !OnePlane(diagonal[0], diagonal[1], a, b)) {
    return std::nullopt;
  }
  return ScreenRect{Covered(diagonal[0], diagonal[1], clip), first_setup.s, first_setup.t};
}

}  // namespace quorvale::d3d8
