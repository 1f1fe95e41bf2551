// What the frame renderer draws, read back from the device and compared, texel for texel, with the
// mathematics: the seed copy, one step of the cat map, its period, and the display.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "gfx/globals.h"
#include "map/geometry.h"
#include "tests/support/device_fixture.h"
#include "tests/support/map_facts.h"

namespace quorvale::testing {
namespace {

constexpr DWORD kStart = 1'000'000;  // far from 0: the first frame must still only seed

class RendererTest : public ProgramTest {
 protected:
  // Steps the map n times, one frame per step, after the seeding frame.
  void StepTimes(int n) {
    for (int k = 1; k <= n; ++k)
      FrameAt(kStart + static_cast<DWORD>(k) * (kIterationIntervalMs + 1));
  }
};

struct SeedCase {
  int width, height;
};

void PrintTo(const SeedCase& c, std::ostream* out) { *out << c.width << "x" << c.height; }

class SeedTest : public RendererTest, public ::testing::WithParamInterface<SeedCase> {};

// The seed quad samples the picture at each pixel's centre: pixel (i,j) takes texel
// ((i + 1/2) W / 128, (j + 1/2) H / 128), so a 128 x 128 picture is copied texel for texel, a
// smaller one repeats texels and a larger one drops them.
TEST_P(SeedTest, CopiesThePictureByPointSampling) {
  const auto [width, height] = GetParam();
  const Pixels picture = RandomOpaquePixels(width, height, 7);
  Start(picture);
  FrameAt(kStart);
  EXPECT_EQ(
      Difference(RenderTarget(0), PointSample(picture, kWindowMapSize, kWindowMapSize), "seed"),
      "");
}

INSTANTIATE_TEST_SUITE_P(Sizes, SeedTest,
                         ::testing::Values(SeedCase{kWindowMapSize, kWindowMapSize},
                                           SeedCase{64, 64}, SeedCase{256, 256}, SeedCase{100, 60}),
                         [](const ::testing::TestParamInfo<SeedCase>& c) {
                           return std::to_string(c.param.width) + "x" +
                                  std::to_string(c.param.height);
                         });

TEST_F(RendererTest, OneStepGivesEveryPixelItsCatMapTexel) {
  const Pixels seed = RandomOpaquePixels(kWindowMapSize, kWindowMapSize, 11);
  Start(seed);
  FrameAt(kStart);
  StepTimes(1);
  EXPECT_EQ(g_CurrentIndex, 1u);
  EXPECT_EQ(Difference(RenderTarget(1), CatMapStep(seed), "step"), "");
}

// (1,127) is the only solution of (2i + j) mod 128 = 1 and (i + j) mod 128 = 0.
TEST_F(RendererTest, ALoneTexelLandsAloneWhereTheMapSendsIt) {
  Pixels seed = Filled(kWindowMapSize, kWindowMapSize);
  seed.At(1, 0) = 0xFFFFFFFFu;
  Start(seed);
  FrameAt(kStart);
  StepTimes(1);
  Pixels expected = Filled(kWindowMapSize, kWindowMapSize);
  expected.At(1, kWindowMapSize - 1) = 0xFFFFFFFFu;
  EXPECT_EQ(Difference(RenderTarget(1), expected, "lone"), "");
}

TEST_F(RendererTest, NinetySixStepsGiveTheSeedBack) {
  const Pixels seed = UniqueColourPixels(kWindowMapSize, kWindowMapSize);
  Start(seed);
  FrameAt(kStart);
  StepTimes(kWindowPeriod);
  EXPECT_EQ(g_CurrentIndex, 0u);
  EXPECT_EQ(Difference(RenderTarget(0), seed, "period"), "");
}

// Halfway through the period only the texels with both coordinates even are back in place.
TEST_F(RendererTest, FortyEightStepsBringBackExactlyTheEvenTexels) {
  const Pixels seed = UniqueColourPixels(kWindowMapSize, kWindowMapSize);
  Start(seed);
  FrameAt(kStart);
  StepTimes(48);
  const Pixels half = RenderTarget(0);
  Pixels expected = seed;
  for (int i = 0; i < 48; ++i) expected = CatMapStep(expected);
  ASSERT_EQ(Difference(half, expected, "half"), "");
  for (int j = 0; j < kWindowMapSize; ++j) {
    for (int i = 0; i < kWindowMapSize; ++i) {
      EXPECT_EQ(half.At(i, j) == seed.At(i, j), i % 2 == 0 && j % 2 == 0) << i << "," << j;
    }
  }
}

TEST_F(RendererTest, TheDisplayShowsEveryTexelAsOneFourByFourBlock) {
  Start(RandomOpaquePixels(kWindowMapSize, kWindowMapSize, 5));
  FrameAt(kStart);
  EXPECT_EQ(Difference(Presented(), CurrentTarget(), "display"), "");
  StepTimes(1);
  EXPECT_EQ(Difference(Presented(), CurrentTarget(), "display-after-step"), "");
}

// Each triangle drawn alone from a white texture into a black target: together they must cover
// every pixel exactly once, so no pixel of a step is written twice or left stale.
TEST_F(RendererTest, TheFourMapTrianglesCoverEachPixelExactlyOnce) {
  Start(Filled(kWindowMapSize, kWindowMapSize, 0xFFFFFFFFu));
  FrameAt(kStart);
  std::vector<int> coverage(kWindowMapSize * kWindowMapSize, 0);
  for (int t = 0; t < 4; ++t) {
    g_pDevice->SetRenderTarget(g_pRenderSurface[1], NULL);
    g_pDevice->BeginScene();
    g_pDevice->Clear(0, NULL, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    g_pDevice->SetTexture(0, g_pRenderTexture[0]);
    ASSERT_EQ(g_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, &MapPassTriangles[3 * t],
                                         kScreenVertexStride),
              S_OK);
    g_pDevice->EndScene();
    const Pixels drawn = RenderTarget(1);
    for (std::size_t i = 0; i < coverage.size(); ++i) coverage[i] += drawn.values[i] != 0xFF000000u;
  }
  for (int j = 0; j < kWindowMapSize; ++j) {
    for (int i = 0; i < kWindowMapSize; ++i)
      ASSERT_EQ(coverage[j * kWindowMapSize + i], 1) << "pixel " << i << "," << j;
  }
}

}  // namespace
}  // namespace quorvale::testing
