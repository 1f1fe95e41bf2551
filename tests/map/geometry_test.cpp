#include "map/geometry.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

TEST(ScreenVertex, IsSixFloatsInOrderWithNoGaps) {
  EXPECT_EQ(sizeof(ScreenVertex), 24u);
  EXPECT_EQ(offsetof(ScreenVertex, x), 0u);
  EXPECT_EQ(offsetof(ScreenVertex, y), 4u);
  EXPECT_EQ(offsetof(ScreenVertex, z), 8u);
  EXPECT_EQ(offsetof(ScreenVertex, rhw), 12u);
  EXPECT_EQ(offsetof(ScreenVertex, u), 16u);
  EXPECT_EQ(offsetof(ScreenVertex, v), 20u);
  EXPECT_EQ(kScreenVertexFvf, 0x104u);
}

// The edges of the map's targets and of the back buffer, in pixels.
constexpr int kTarget = static_cast<int>(kMapSize);
constexpr int kWindow = static_cast<int>(kWindowSize);

// Every texture coordinate of the map draw is the plain table's value moved by h, half a texel.
constexpr float h = 0.5f / kTarget;

// Within each triangle the coordinates must be the affine map (2X + Y - a, X + Y - b), moved by
// the half texel.
TEST(VertexTables, EveryMapVertexLiesOnItsPieceOfTheCatMap) {
  const float offsets[4][2] = {{0, 0}, {1, 0}, {1, 1}, {2, 1}};
  for (int i = 0; i < 12; ++i) {
    const ScreenVertex& v = MapPassTriangles[i];
    const float X = v.x / kTarget, Y = v.y / kTarget;
    EXPECT_EQ(v.u, 2 * X + Y - offsets[i / 3][0] + h) << "vertex " << i + 1;
    EXPECT_EQ(v.v, X + Y - offsets[i / 3][1] + h) << "vertex " << i + 1;
  }
}

// Where each draw's samples fall, worked out exactly from the table and not through a device:
// the coordinate at a pixel centre is an integer numerator over the triangle's doubled area, in
// eighths of a texel of the map's edge.
struct Sample {
  std::int64_t texel;   // floor of the coordinate in texels, before wrapping
  std::int64_t eighth;  // how far inside that texel, in eighths, times the doubled area
  std::int64_t area;    // the doubled area
};

std::int64_t Eighths(float coordinate) { return std::llround(coordinate * kTarget * 8.0); }

struct Corner {
  std::int64_t x, y, s, t;
};

std::int64_t EdgeValue(const Corner& a, const Corner& b, std::int64_t x, std::int64_t y) {
  return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
}

// The samples of pixel (x, y) in the triangle, or none when its centre lies outside. A centre on
// an edge counts for both triangles that share it, so the margins hold whichever takes it.
std::optional<std::array<Sample, 2>> SampleAt(const ScreenVertex* triangle, std::int64_t x,
                                              std::int64_t y) {
  Corner c[3];
  for (int k = 0; k < 3; ++k) {
    const ScreenVertex& v = triangle[k];
    c[k] = {std::llround(v.x), std::llround(v.y), Eighths(v.u), Eighths(v.v)};
  }
  const std::int64_t w[3] = {EdgeValue(c[1], c[2], x, y), EdgeValue(c[2], c[0], x, y),
                             EdgeValue(c[0], c[1], x, y)};
  const std::int64_t area = w[0] + w[1] + w[2];
  if (area <= 0 || w[0] < 0 || w[1] < 0 || w[2] < 0) return std::nullopt;
  std::array<Sample, 2> samples{};
  for (int axis = 0; axis < 2; ++axis) {
    std::int64_t numerator = 0;  // the coordinate in eighths, times the area
    for (int k = 0; k < 3; ++k) numerator += w[k] * (axis == 0 ? c[k].s : c[k].t);
    const std::int64_t unit = 8 * area;  // one texel
    const std::int64_t texel = (numerator >= 0 ? numerator : numerator - unit + 1) / unit;
    samples[axis] = {texel, numerator - texel * unit, area};
  }
  return samples;
}

struct MarginCase {
  const char* name;
  std::span<const ScreenVertex> table;
  int triangles;
  bool fan;
  int size;    // of the target
  int margin;  // eighths of a texel every sample keeps from the texel's borders
  int (*texel)(int i, int j, int axis);  // the texel pixel (i, j) must take, along axis
};

void PrintTo(const MarginCase& c, std::ostream* out) { *out << c.name; }

std::array<ScreenVertex, 3> Triangle(const MarginCase& c, int k) {
  return {c.table[c.fan ? 0 : 3 * k], c.table[c.fan ? k + 1 : 3 * k + 1],
          c.table[c.fan ? k + 2 : 3 * k + 2]};
}

class Margins : public ::testing::TestWithParam<MarginCase> {};

TEST_P(Margins, EverySampleSitsInsideTheTexelItMustTake) {
  const MarginCase& c = GetParam();
  for (int j = 0; j < c.size; ++j) {
    for (int i = 0; i < c.size; ++i) {
      int covering = 0;
      for (int k = 0; k < c.triangles; ++k) {
        const auto samples = SampleAt(Triangle(c, k).data(), i, j);
        if (!samples) continue;
        ++covering;
        for (int axis = 0; axis < 2; ++axis) {
          const Sample& s = (*samples)[axis];
          ASSERT_EQ(((s.texel % kTarget) + kTarget) % kTarget, c.texel(i, j, axis))
              << "pixel " << i << "," << j << " axis " << axis << " triangle " << k;
          ASSERT_GE(s.eighth, c.margin * s.area) << "pixel " << i << "," << j << " axis " << axis;
          ASSERT_LE(s.eighth, (8 - c.margin) * s.area)
              << "pixel " << i << "," << j << " axis " << axis;
        }
      }
      ASSERT_GE(covering, 1) << "pixel " << i << "," << j;
    }
  }
}

// Pre-transformed vertices are drawn where they say, with no correction: a corner off a whole
// pixel, or off the target, moves which pixels a triangle takes. Depth 0 and rhw 1 keep the draw
// flat and unprojected. The table holds exactly the vertices its draw reads.
TEST_P(Margins, EveryCornerIsAWholePixelOfTheTargetFlatAndUnprojected) {
  const MarginCase& c = GetParam();
  ASSERT_EQ(c.table.size(), static_cast<std::size_t>(c.fan ? c.triangles + 2 : 3 * c.triangles));
  for (std::size_t n = 0; n < c.table.size(); ++n) {
    const ScreenVertex& v = c.table[n];
    for (const float position : {v.x, v.y}) {
      EXPECT_EQ(position, std::floor(position)) << "vertex " << n + 1;
      EXPECT_GE(position, 0) << "vertex " << n + 1;
      EXPECT_LE(position, c.size) << "vertex " << n + 1;
    }
    EXPECT_EQ(v.z, 0) << "vertex " << n + 1;
    EXPECT_EQ(v.rhw, 1) << "vertex " << n + 1;
  }
}

// Whether the edge from a to b is a top or a left edge of a clockwise triangle on the screen
// (y grows downwards): the edges whose centres the top-left rule gives to it.
bool TopOrLeft(const Corner& a, const Corner& b) { return (a.y == b.y && b.x > a.x) || b.y < a.y; }

// With the fill rule a real device applies, every pixel of the target is drawn exactly once:
// no triangle is wound counter-clockwise (the default culling would drop it), none overlaps
// another, and none leaves a gap.
TEST_P(Margins, EveryPixelIsDrawnExactlyOnceByAClockwiseTriangle) {
  const MarginCase& c = GetParam();
  std::vector<int> drawn(static_cast<std::size_t>(c.size) * c.size, 0);
  for (int k = 0; k < c.triangles; ++k) {
    Corner corner[3];
    const auto triangle = Triangle(c, k);
    for (int n = 0; n < 3; ++n) {
      corner[n] = {std::llround(triangle[n].x), std::llround(triangle[n].y), 0, 0};
    }
    const auto inside = [&](int n, std::int64_t x, std::int64_t y) {
      const Corner& a = corner[(n + 1) % 3];
      const Corner& b = corner[(n + 2) % 3];
      const std::int64_t w = EdgeValue(a, b, x, y);
      return w > 0 || (w == 0 && TopOrLeft(a, b));
    };
    ASSERT_GT(EdgeValue(corner[0], corner[1], corner[2].x, corner[2].y), 0)
        << "triangle " << k + 1 << " is counter-clockwise, and culled";
    for (int j = 0; j < c.size; ++j) {
      for (int i = 0; i < c.size; ++i) {
        if (inside(0, i, j) && inside(1, i, j) && inside(2, i, j)) ++drawn[j * c.size + i];
      }
    }
  }
  for (int j = 0; j < c.size; ++j) {
    for (int i = 0; i < c.size; ++i) {
      ASSERT_EQ(drawn[j * c.size + i], 1) << "pixel " << i << "," << j;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Draws, Margins,
    ::testing::Values(MarginCase{"Seed", SeedQuad, 2, true, kTarget, 4,
                                 [](int i, int j, int axis) { return axis == 0 ? i : j; }},
                      MarginCase{"Map", MapPassTriangles, 4, false, kTarget, 4,
                                 [](int i, int j, int axis) {
                                   return (axis == 0 ? 2 * i + j : i + j) % kTarget;
                                 }},
                      MarginCase{"Display", DisplayQuad, 2, true, kWindow, 1,
                                 [](int i, int j, int axis) {
                                   return (axis == 0 ? i : j) * kTarget / kWindow;
                                 }}),
    [](const ::testing::TestParamInfo<MarginCase>& c) { return std::string(c.param.name); });

}  // namespace
