#include "map/geometry.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace {

using Row = std::array<float, 6>;

void ExpectTable(std::span<const ScreenVertex> table, std::span<const Row> expected) {
  ASSERT_EQ(table.size(), expected.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    const ScreenVertex& v = table[i];
    EXPECT_EQ((Row{v.x, v.y, v.z, v.rhw, v.u, v.v}), expected[i]) << "vertex " << i + 1;
  }
}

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

// Every texture coordinate is the plain table's value moved by h = 1/256 (half a texel of 128)
// in the seed and map draws, and by e = 1/1024 (half a pixel of 512) in the display.
constexpr float h = 0.00390625f;
constexpr float e = 0.0009765625f;

TEST(VertexTables, SeedQuadCoversTheMapTarget) {
  const Row expected[] = {{0, 0, 0, 1, h, h},
                          {128, 0, 0, 1, 1 + h, h},
                          {128, 128, 0, 1, 1 + h, 1 + h},
                          {0, 128, 0, 1, h, 1 + h}};
  ExpectTable(SeedQuad, expected);
}

TEST(VertexTables, MapPassTrianglesHoldTheFourPiecesOfTheCatMap) {
  const Row expected[] = {
      {0, 0, 0, 1, h, h},
      {64, 0, 0, 1, 1 + h, 0.5f + h},
      {0, 128, 0, 1, 1 + h, 1 + h},
      {64, 0, 0, 1, h, 0.5f + h},
      {128, 0, 0, 1, 1 + h, 1 + h},
      {0, 128, 0, 1, h, 1 + h},
      {0, 128, 0, 1, h, h},
      {128, 0, 0, 1, 1 + h, h},
      {64, 128, 0, 1, 1 + h, 0.5f + h},
      {64, 128, 0, 1, h, 0.5f + h},
      {128, 0, 0, 1, h, h},
      {128, 128, 0, 1, 1 + h, 1 + h},
  };
  ExpectTable(MapPassTriangles, expected);
}

TEST(VertexTables, DisplayQuadCoversTheBackBuffer) {
  const Row expected[] = {{0, 0, 0, 1, e, e},
                          {512, 0, 0, 1, 1 + e, e},
                          {512, 512, 0, 1, 1 + e, 1 + e},
                          {0, 512, 0, 1, e, 1 + e}};
  ExpectTable(DisplayQuad, expected);
}

// Within each triangle the coordinates must be the affine map (2X + Y - a, X + Y - b), moved by
// the half texel.
TEST(VertexTables, EveryMapVertexLiesOnItsPieceOfTheCatMap) {
  const float offsets[4][2] = {{0, 0}, {1, 0}, {1, 1}, {2, 1}};
  for (int i = 0; i < 12; ++i) {
    const ScreenVertex& v = MapPassTriangles[i];
    const float X = v.x / 128, Y = v.y / 128;
    EXPECT_EQ(v.u, 2 * X + Y - offsets[i / 3][0] + h) << "vertex " << i + 1;
    EXPECT_EQ(v.v, X + Y - offsets[i / 3][1] + h) << "vertex " << i + 1;
  }
}

// Where each draw's samples fall, worked out exactly from the table and not through a device:
// the coordinate at a pixel centre is an integer numerator over the triangle's doubled area, in
// eighths of a texel of a 128-texel edge.
struct Sample {
  std::int64_t texel;   // floor of the coordinate in texels, before wrapping
  std::int64_t eighth;  // how far inside that texel, in eighths, times the doubled area
  std::int64_t area;    // the doubled area
};

std::int64_t Eighths(float coordinate) { return std::llround(coordinate * 128.0 * 8.0); }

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
  const ScreenVertex* table;
  int triangles;
  bool fan;
  int size;    // of the target
  int margin;  // eighths of a texel every sample keeps from the texel's borders
  int (*texel)(int i, int j, int axis);  // the texel pixel (i, j) must take, along axis
};

void PrintTo(const MarginCase& c, std::ostream* out) { *out << c.name; }

class Margins : public ::testing::TestWithParam<MarginCase> {};

TEST_P(Margins, EverySampleSitsInsideTheTexelItMustTake) {
  const MarginCase& c = GetParam();
  for (int j = 0; j < c.size; ++j) {
    for (int i = 0; i < c.size; ++i) {
      int covering = 0;
      for (int k = 0; k < c.triangles; ++k) {
        const ScreenVertex triangle[3] = {c.table[c.fan ? 0 : 3 * k],
                                          c.table[c.fan ? k + 1 : 3 * k + 1],
                                          c.table[c.fan ? k + 2 : 3 * k + 2]};
        const auto samples = SampleAt(triangle, i, j);
        if (!samples) continue;
        ++covering;
        for (int axis = 0; axis < 2; ++axis) {
          const Sample& s = (*samples)[axis];
          ASSERT_EQ(((s.texel % 128) + 128) % 128, c.texel(i, j, axis))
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

INSTANTIATE_TEST_SUITE_P(
    Draws, Margins,
    ::testing::Values(MarginCase{"Seed", SeedQuad, 2, true, 128, 4,
                                 [](int i, int j, int axis) { return axis == 0 ? i : j; }},
                      MarginCase{"Map", MapPassTriangles, 4, false, 128, 4,
                                 [](int i, int j, int axis) {
                                   return (axis == 0 ? 2 * i + j : i + j) % 128;
                                 }},
                      MarginCase{"Display", DisplayQuad, 2, true, 512, 1,
                                 [](int i, int j, int axis) { return (axis == 0 ? i : j) / 4; }}),
    [](const ::testing::TestParamInfo<MarginCase>& c) { return std::string(c.param.name); });

}  // namespace
