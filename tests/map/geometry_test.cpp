#include "map/geometry.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <span>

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

TEST(VertexTables, SeedQuadCoversTheMapTarget) {
  const Row expected[] = {
      {0, 0, 0, 1, 0, 0}, {128, 0, 0, 1, 1, 0}, {128, 128, 0, 1, 1, 1}, {0, 128, 0, 1, 0, 1}};
  ExpectTable(SeedQuad, expected);
}

TEST(VertexTables, MapPassTrianglesHoldTheFourPiecesOfTheCatMap) {
  const Row expected[] = {
      {0, 0, 0, 1, 0, 0},       {64, 0, 0, 1, 1, 0.5f}, {0, 128, 0, 1, 1, 1},
      {64, 0, 0, 1, 0, 0.5f},   {128, 0, 0, 1, 1, 1},   {0, 128, 0, 1, 0, 1},
      {0, 128, 0, 1, 0, 0},     {128, 0, 0, 1, 1, 0},   {64, 128, 0, 1, 1, 0.5f},
      {64, 128, 0, 1, 0, 0.5f}, {128, 0, 0, 1, 0, 0},   {128, 128, 0, 1, 1, 1},
  };
  ExpectTable(MapPassTriangles, expected);
}

TEST(VertexTables, DisplayQuadCoversTheBackBuffer) {
  const Row expected[] = {
      {0, 0, 0, 1, 0, 0}, {512, 0, 0, 1, 1, 0}, {512, 512, 0, 1, 1, 1}, {0, 512, 0, 1, 0, 1}};
  ExpectTable(DisplayQuad, expected);
}

// Within each triangle the coordinates must be the affine map (2X + Y - a, X + Y - b).
TEST(VertexTables, EveryMapVertexLiesOnItsPieceOfTheCatMap) {
  const float offsets[4][2] = {{0, 0}, {1, 0}, {1, 1}, {2, 1}};
  for (int i = 0; i < 12; ++i) {
    const ScreenVertex& v = MapPassTriangles[i];
    const float X = v.x / 128, Y = v.y / 128;
    EXPECT_EQ(v.u, 2 * X + Y - offsets[i / 3][0]) << "vertex " << i + 1;
    EXPECT_EQ(v.v, X + Y - offsets[i / 3][1]) << "vertex " << i + 1;
  }
}

}  // namespace
