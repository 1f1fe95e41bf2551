// Coverage: pixel centres at integer coordinates, and the top-left rule, which gives every pixel
// centre on a shared edge to exactly one of the triangles that share it.
#include <random>

#include "tests/platform/d3d8/d3d8_fixture.h"

namespace quorvale::testing {
namespace {

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

using Triangle = std::array<Vertex, 3>;

class Coverage : public DeviceTest {
 protected:
  static constexpr int kSize = 24;

  void SetUp() override {
    DeviceTest::SetUp();
    target_ = Level0(MakeTarget(kSize, kSize));
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  }

  // How many of the triangles cover each pixel: each is drawn alone, untextured (white), onto
  // black, and read back.
  std::vector<int> CountCoverage(const std::vector<Triangle>& triangles) {
    std::vector<int> counts(kSize * kSize, 0);
    for (const Triangle& triangle : triangles) {
      ClearTo(target_, kBlack);
      EXPECT_EQ(Draw(target_, nullptr, D3DPT_TRIANGLELIST, {triangle.begin(), triangle.end()}),
                S_OK);
      const Pixels drawn = ReadSurface(target_);
      for (std::size_t i = 0; i < counts.size(); ++i) counts[i] += drawn.values[i] == kWhite;
    }
    return counts;
  }

  // Every pixel of the target covered exactly once; on failure, says where first.
  void ExpectCoveredOnce(const std::vector<Triangle>& triangles) {
    const std::vector<int> counts = CountCoverage(triangles);
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        ASSERT_EQ(counts[static_cast<std::size_t>(y) * kSize + x], 1) << "pixel " << x << "," << y;
      }
    }
  }

  IDirect3DSurface8* target_ = nullptr;
};

std::vector<Triangle> FanTriangles(const std::vector<Vertex>& fan) {
  std::vector<Triangle> triangles;
  for (std::size_t k = 1; k + 1 < fan.size(); ++k)
    triangles.push_back({fan[0], fan[k], fan[k + 1]});
  return triangles;
}

// A square split along one diagonal, in either winding: centres on the diagonal belong to one.
struct SplitCase {
  const char* name;
  std::vector<Triangle> triangles;
};

class SharedEdge : public Coverage, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(SharedEdge, CoversEveryPixelOnce) { ExpectCoveredOnce(GetParam().triangles); }

constexpr float S = 24;
const Vertex kTopLeft = At(0, 0), kTopRight = At(S, 0), kBottomRight = At(S, S),
             kBottomLeft = At(0, S);

INSTANTIATE_TEST_SUITE_P(
    Squares, SharedEdge,
    ::testing::Values(
        SplitCase{"DiagonalDownClockwise",
                  {{kTopLeft, kTopRight, kBottomRight}, {kTopLeft, kBottomRight, kBottomLeft}}},
        SplitCase{"DiagonalDownCounterClockwise",
                  {{kTopLeft, kBottomRight, kTopRight}, {kTopLeft, kBottomLeft, kBottomRight}}},
        SplitCase{"DiagonalUpClockwise",
                  {{kTopRight, kBottomRight, kBottomLeft}, {kTopRight, kBottomLeft, kTopLeft}}},
        SplitCase{"DiagonalUpMixedWinding",
                  {{kTopRight, kBottomLeft, kBottomRight}, {kTopRight, kBottomLeft, kTopLeft}}},
        SplitCase{"VerticalEdge",
                  {{kTopLeft, At(12, 0), At(12, S)},
                   {kTopLeft, At(12, S), kBottomLeft},
                   {At(12, 0), kTopRight, kBottomRight},
                   {At(12, 0), kBottomRight, At(12, S)}}},
        SplitCase{"HorizontalEdge",
                  {{kTopLeft, kTopRight, At(S, 12)},
                   {kTopLeft, At(S, 12), At(0, 12)},
                   {At(0, 12), At(S, 12), kBottomRight},
                   {At(0, 12), kBottomRight, kBottomLeft}}},
        SplitCase{"SteepAndShallowEdges",
                  {{kTopLeft, At(5, 0), At(0, 17)},
                   {At(5, 0), kTopRight, At(0, 17)},
                   {At(0, 17), kTopRight, At(19, S)},
                   {At(0, 17), At(19, S), kBottomLeft},
                   {kTopRight, kBottomRight, At(19, S)}}},
        SplitCase{"FanAroundACentre",
                  FanTriangles({At(12, 12), kTopLeft, At(9, 0), kTopRight, At(S, 13), kBottomRight,
                                At(3, S), kBottomLeft, At(0, 7), kTopLeft})}),
    [](const ::testing::TestParamInfo<SplitCase>& c) { return std::string(c.param.name); });

// Random meshes of the square: a grid whose inner points are jittered, each cell split along a
// random diagonal, each triangle in a random winding. Integer points put many centres exactly on
// edges; quarter-pixel points put them near.
std::vector<Triangle> RandomMesh(std::uint32_t seed, float step) {
  std::mt19937 random(seed);
  constexpr int kCells = 4;
  const float cell = S / kCells;
  auto jitter = [&](int index) {
    if (index == 0 || index == kCells) return static_cast<float>(index) * cell;
    std::uniform_int_distribution<int> offset(-static_cast<int>(2 / step),
                                              static_cast<int>(2 / step));
    return static_cast<float>(index) * cell + static_cast<float>(offset(random)) * step;
  };
  Vertex grid[kCells + 1][kCells + 1];
  for (int j = 0; j <= kCells; ++j) {
    for (int i = 0; i <= kCells; ++i) grid[j][i] = At(jitter(i), jitter(j));
  }
  std::vector<Triangle> triangles;
  for (int j = 0; j < kCells; ++j) {
    for (int i = 0; i < kCells; ++i) {
      const Vertex a = grid[j][i], b = grid[j][i + 1], c = grid[j + 1][i + 1], d = grid[j + 1][i];
      const bool other_diagonal = random() % 2 == 1;
      Triangle first = other_diagonal ? Triangle{a, b, d} : Triangle{a, b, c};
      Triangle second = other_diagonal ? Triangle{b, c, d} : Triangle{a, c, d};
      if (random() % 2 == 1) std::swap(first[1], first[2]);
      if (random() % 2 == 1) std::swap(second[1], second[2]);
      triangles.push_back(first);
      triangles.push_back(second);
    }
  }
  return triangles;
}

class RandomMeshes : public Coverage, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(RandomMeshes, OnTheIntegerGridCoverEveryPixelOnce) {
  ExpectCoveredOnce(RandomMesh(GetParam(), 1.0f));
}

TEST_P(RandomMeshes, OffTheIntegerGridCoverEveryPixelOnce) {
  ExpectCoveredOnce(RandomMesh(GetParam(), 0.25f));
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomMeshes, ::testing::Range(1u, 9u));

// Random fans around an inner point whose rim runs round the square's border.
class RandomFans : public Coverage, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(RandomFans, CoverEveryPixelOnce) {
  std::mt19937 random(GetParam());
  std::uniform_int_distribution<int> inner(2, 22);
  std::vector<Vertex> fan = {
      At(static_cast<float>(inner(random)), static_cast<float>(inner(random)))};
  const auto border = [&] { return static_cast<float>(inner(random)); };
  for (const Vertex& corner : {kTopLeft, At(border(), 0), kTopRight, At(S, border()), kBottomRight,
                               At(border(), S), kBottomLeft, At(0, border()), kTopLeft}) {
    fan.push_back(corner);
  }
  ExpectCoveredOnce(FanTriangles(fan));
  // The same fan drawn as one fan primitive covers what its triangles cover.
  ClearTo(target_, kBlack);
  ASSERT_EQ(Draw(target_, nullptr, D3DPT_TRIANGLEFAN, fan), S_OK);
  EXPECT_EQ(Difference(ReadSurface(target_), Filled(kSize, kSize, kWhite), "target"), "");
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomFans, ::testing::Range(1u, 9u));

// Pixel (i, j) is sampled at (i, j): an axis-aligned quad [x0, x1) x [y0, y1) covers the columns
// from ceil(x0) up to, not including, ceil(x1). A half-pixel centre would shift the quarter cases.
struct QuadCase {
  float x0, y0, x1, y1;
  int first_x, first_y, end_x, end_y;
};

class PixelCentres : public DeviceTest, public ::testing::WithParamInterface<QuadCase> {};

TEST_P(PixelCentres, AQuadCoversTheCentresInsideIt) {
  const QuadCase& c = GetParam();
  IDirect3DSurface8* target = Level0(MakeTarget(8, 8));
  ClearTo(target, kBlack);
  ASSERT_EQ(Draw(target, nullptr, D3DPT_TRIANGLEFAN,
                 {At(c.x0, c.y0), At(c.x1, c.y0), At(c.x1, c.y1), At(c.x0, c.y1)}),
            S_OK);
  Pixels expected = Filled(8, 8, kBlack);
  for (int y = c.first_y; y < c.end_y; ++y) {
    for (int x = c.first_x; x < c.end_x; ++x) expected.values[y * 8 + x] = kWhite;
  }
  EXPECT_EQ(Difference(ReadSurface(target), expected, "target"), "");
}

INSTANTIATE_TEST_SUITE_P(Quads, PixelCentres,
                         ::testing::Values(QuadCase{0, 0, 4, 4, 0, 0, 4, 4},
                                           QuadCase{0.25f, 0.25f, 4.25f, 4.25f, 1, 1, 5, 5},
                                           QuadCase{-0.5f, -0.5f, 3.5f, 3.5f, 0, 0, 4, 4},
                                           QuadCase{0.5f, 1.5f, 4.5f, 3.5f, 1, 2, 5, 4},
                                           QuadCase{2, 3, 2.75f, 7, 2, 3, 3, 7}));

}  // namespace
}  // namespace quorvale::testing
