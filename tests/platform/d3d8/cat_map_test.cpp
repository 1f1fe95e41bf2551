// The program's three passes drawn from its own vertex tables: the seed copies texel for texel,
// one map pass is exactly Arnold's cat map on 128 x 128 texels, the display magnifies by four.
#include "map/geometry.h"

#include "tests/platform/d3d8/d3d8_fixture.h"
#include "tests/support/map_facts.h"

namespace quorvale::testing {
namespace {

// The fixture's Draw takes its own Vertex type, so the program's table is copied field by field.
// The count must not exceed the length of the table behind first, since nothing here checks it.
std::vector<Vertex> Table(const ScreenVertex* first, std::size_t count) {
  std::vector<Vertex> vertices;
  for (std::size_t i = 0; i < count; ++i) {
    const ScreenVertex& s = first[i];
    vertices.push_back({s.x, s.y, s.z, s.rhw, s.u, s.v});
  }
  return vertices;
}

class CatMapPasses : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    // The loop variable is a reference to the pointer, so the new targets land in the array
    // itself. Both have the same size, which lets either one serve as source or destination.
    for (auto*& target : targets_) target = MakeTarget(kMapSize, kMapSize);
  }
  // One map pass from target `from` into the other, as the program draws it.
  HRESULT Step(int from) {
    // The index 1 - from turns 0 into 1 and 1 into 0, so a target is never sampled while it is
    // being drawn to. Twelve vertices as a triangle list make four triangles.
    return Draw(Level0(targets_[1 - from]), targets_[from], D3DPT_TRIANGLELIST,
                Table(MapPassTriangles, 12));
  }
  IDirect3DTexture8* targets_[2] = {};
};

TEST_F(CatMapPasses, OneMapPassIsTheCatMapExactly) {
  const Pixels source = RandomPixels(kMapSize, kMapSize, 7);
  WriteLevel(targets_[0], 0, source);
  // A pixel that the four triangles failed to cover would keep this colour and show up in the
  // comparison.
  ClearTo(Level0(targets_[1]), 0x12345678);
  ASSERT_EQ(Step(0), S_OK);
  EXPECT_EQ(Difference(ReadSurface(Level0(targets_[1])), CatMapStep(source), "map-pass"), "");
}

TEST_F(CatMapPasses, TheOnlyLitTexelMovesWhereTheMapSendsIt) {
  Pixels source = Filled(kMapSize, kMapSize, 0xFF000000);
  source.values[1] = 0xFFFFFFFF;  // texel (1, 0)
  WriteLevel(targets_[0], 0, source);
  ASSERT_EQ(Step(0), S_OK);
  Pixels expected = Filled(kMapSize, kMapSize, 0xFF000000);
  // Rows are stored one after another, so the index is 127 * 128 + 1 = 16257, which is column 1 of
  // the last row.
  expected.values[(kMapSize - 1) * kMapSize + 1] = 0xFFFFFFFF;  // pixel (1, 127)
  EXPECT_EQ(Difference(ReadSurface(Level0(targets_[1])), expected, "map-pass"), "");
}

TEST_F(CatMapPasses, NinetySixStepsBringThePictureBack) {
  const Pixels source = RandomPixels(kMapSize, kMapSize, 8);
  WriteLevel(targets_[0], 0, source);
  // Even steps read target 0 and odd steps read target 1. The period is even, so the last step
  // writes target 0, which is where the result is read.
  for (int step = 0; step < kWindowPeriod; ++step) ASSERT_EQ(Step(step % 2), S_OK);
  EXPECT_EQ(Difference(ReadSurface(Level0(targets_[0])), source, "period"), "");
}

TEST_F(CatMapPasses, TheSeedQuadCopiesTexelForTexel) {
  const Pixels picture = RandomPixels(kMapSize, kMapSize, 9);
  IDirect3DTexture8* texture = MakeTexture(picture);
  ASSERT_EQ(Draw(Level0(targets_[0]), texture, D3DPT_TRIANGLEFAN, Table(SeedQuad, 4)), S_OK);
  EXPECT_EQ(Difference(ReadSurface(Level0(targets_[0])), picture, "seed"), "");
}

TEST_F(CatMapPasses, TheDisplayQuadMagnifiesFourTimesOntoTheBackBuffer) {
  // The targets made in SetUp belong to the device replaced here, so a new one is made on the new
  // device.
  Recreate(WindowedParams(kWindowSize, kWindowSize, true));
  IDirect3DTexture8* target = MakeTarget(kMapSize, kMapSize);
  const Pixels picture = RandomPixels(kMapSize, kMapSize, 10);
  WriteLevel(target, 0, picture);
  Out<IDirect3DSurface8> back_buffer;
  ASSERT_EQ(device_->GetRenderTarget(&back_buffer), S_OK);
  device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  ASSERT_EQ(Draw(back_buffer.get(), target, D3DPT_TRIANGLEFAN, Table(DisplayQuad, 4)), S_OK);
  Pixels expected = Filled(kWindowSize, kWindowSize, 0);
  for (int q = 0; q < static_cast<int>(kWindowSize); ++q) {
    for (int p = 0; p < static_cast<int>(kWindowSize); ++p) {
      // Integer division maps window pixels 0 to 3 to texel 0 and 4 to 7 to texel 1, in both
      // directions.
      expected.values[static_cast<std::size_t>(q) * kWindowSize + p] =
          picture.At(p / kWindowScale, q / kWindowScale) |
          0xFF000000u;  // the back buffer is X8R8G8B8
    }
  }
  EXPECT_EQ(Difference(ReadSurface(back_buffer.get()), expected, "display"), "");
}

}  // namespace
}  // namespace quorvale::testing
