// Clear: the colour target within the viewport and the rectangles, the depth buffer with depth
// and stencil where the format has them.
#include "platform/d3d8/objects/clear.h"
#include "platform/d3d8/objects/surface.h"
#include "tests/platform/d3d8/d3d8_fixture.h"

namespace quorvale::testing {
namespace {

// The two colours differ in all four channels, and the new one has an alpha of 0x80, so a clear
// that skipped a channel or forced the alpha to opaque would show in the comparison.
constexpr std::uint32_t kOld = 0xFF000000u;
constexpr std::uint32_t kNew = 0x80C0FFEEu;

// Builds the picture a clear should leave: kOld everywhere, inside in the areas. Right and bottom
// are exclusive, and an empty area changes nothing. Areas must lie within the picture, as the
// writes are not clipped.
Pixels Expect(int size, const std::vector<RECT>& areas, std::uint32_t inside) {
  Pixels pixels = Filled(size, size, kOld);
  for (const RECT& area : areas) {
    for (LONG y = area.top; y < area.bottom; ++y) {
      for (LONG x = area.left; x < area.right; ++x) pixels.values[y * size + x] = inside;
    }
  }
  return pixels;
}

TEST_F(DeviceTest, ClearFillsTheViewportOrItsPartsInTheRectangles) {
  IDirect3DSurface8* target = Level0(MakeTarget(8, 8));
  ClearTo(target, kOld);
  // A viewport holds a corner and a size, where the expected RECT holds two corners: x runs from 1
  // to 1 + 6 = 7 and y from 1 to 1 + 5 = 6.
  const D3DVIEWPORT8 viewport = {1, 1, 6, 5, 0, 1};
  ASSERT_EQ(device_->SetViewport(&viewport), S_OK);
  ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, kNew, 1, 0), S_OK);
  EXPECT_EQ(Difference(ReadSurface(target), Expect(8, {{1, 1, 7, 6}}, kNew), "target"), "");

  ClearTo(target, kOld);  // the viewport is the whole target again
  ASSERT_EQ(device_->SetViewport(&viewport), S_OK);
  // Each rectangle is cut to the viewport, 1 to 7 by 1 to 6: the first becomes {1, 1, 3, 3} and
  // the second {5, 4, 7, 6}.
  const D3DRECT rects[] = {{0, 0, 3, 3}, {5, 4, 20, 20}, {4, 0, 2, 8}};  // the last one is empty
  ASSERT_EQ(device_->Clear(3, rects, D3DCLEAR_TARGET, kNew, 1, 0), S_OK);
  EXPECT_EQ(
      Difference(ReadSurface(target), Expect(8, {{1, 1, 3, 3}, {5, 4, 7, 6}}, kNew), "target"), "");
}

TEST_F(DeviceTest, ClearWorksInsideAndOutsideAScene) {
  IDirect3DSurface8* target = Level0(MakeTarget(4, 4));
  ASSERT_EQ(device_->SetRenderTarget(target, nullptr), S_OK);
  EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, kOld, 1, 0), S_OK);
  EXPECT_EQ(Difference(ReadSurface(target), Filled(4, 4, kOld), "target"), "");
  device_->BeginScene();
  EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, kNew, 1, 0), S_OK);
  device_->EndScene();
  EXPECT_EQ(Difference(ReadSurface(target), Filled(4, 4, kNew), "target"), "");
}

TEST_F(DeviceTest, AnX8R8G8B8TargetStoresOpaqueAlpha) {
  Out<IDirect3DSurface8> back_buffer;
  ASSERT_EQ(device_->GetRenderTarget(&back_buffer), S_OK);
  // The colour is given with alpha 0, yet the pixels must read back with 0xFF.
  ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00123456, 1, 0), S_OK);
  EXPECT_EQ(Difference(ReadSurface(back_buffer.get()), Filled(64, 64, 0xFF123456), "target"), "");
}

struct DepthCase {
  const char* name;
  D3DFORMAT format;
  DWORD flags;
  std::uint32_t depth;  // what a pixel holds afterwards, from depth 1 and stencil 7 before
  std::uint32_t stencil;
};

class DepthClear : public DeviceTest, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(DepthClear, WritesWhatTheFlagsAsk) {
  const DepthCase& c = GetParam();
  D3DPRESENT_PARAMETERS params = WindowedParams(8, 8, true);
  params.AutoDepthStencilFormat = c.format;
  Recreate(params);
  // Stencil is asked for only with D24S8, since D16 has none and a clear that asks for it is
  // refused.
  const DWORD everything = D3DCLEAR_ZBUFFER | (c.format == D3DFMT_D24S8 ? D3DCLEAR_STENCIL : 0);
  ASSERT_EQ(device_->Clear(0, nullptr, everything, 0, 1.0f, 7), S_OK);
  // The stencil value is wider than the eight bits stored: 0x1FE keeps 0xFE. Depth 0.5 falls
  // between two steps and is rounded up: 0.5 x 0xFFFFFF = 8388607.5 becomes 0x800000, and 0.5 x
  // 0xFFFF = 32767.5 becomes 0x8000.
  ASSERT_EQ(device_->Clear(0, nullptr, c.flags, 0, 0.5f, 0x1FE), S_OK);
  const auto* depth = static_cast<d3d8::Surface*>(AutoDepth());
  for (const std::uint32_t pixel : depth->Pixels().pixels) {
    ASSERT_EQ(d3d8::StoredDepth(c.format, pixel), c.depth);
    ASSERT_EQ(d3d8::StoredStencil(c.format, pixel), c.stencil);
  }
}

// Depth and stencil share a D24S8 pixel, so the cases with a single flag also check that the other
// part keeps its first value, 0xFFFFFF or 7. D16 must report stencil 0, although the first clear
// was passed 7.
INSTANTIATE_TEST_SUITE_P(
    Formats, DepthClear,
    ::testing::Values(DepthCase{"D24S8Depth", D3DFMT_D24S8, D3DCLEAR_ZBUFFER, 0x800000, 7},
                      DepthCase{"D24S8Stencil", D3DFMT_D24S8, D3DCLEAR_STENCIL, 0xFFFFFF, 0xFE},
                      DepthCase{"D24S8Both", D3DFMT_D24S8, D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL,
                                0x800000, 0xFE},
                      DepthCase{"D16Depth", D3DFMT_D16, D3DCLEAR_ZBUFFER, 0x8000, 0}),
    [](const ::testing::TestParamInfo<DepthCase>& c) { return std::string(c.param.name); });

TEST_F(DeviceTest, ClearRefusesWhatItCannotClear) {
  D3DPRESENT_PARAMETERS params = WindowedParams(8, 8, true);
  params.AutoDepthStencilFormat = D3DFMT_D16;
  Recreate(params);
  EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 1, 0), D3DERR_INVALIDCALL);  // D16
  // Depth must lie between 0 and 1.
  EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.5f, 0), D3DERR_INVALIDCALL);
  // No flag at all is refused, and so is the next call's bit, which is none of the target, depth
  // and stencil flags.
  EXPECT_EQ(device_->Clear(0, nullptr, 0, 0, 1, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->Clear(0, nullptr, 0x10, 0, 1, 0), D3DERR_INVALIDCALL);
  // A count of two rectangles needs an array to go with it.
  EXPECT_EQ(device_->Clear(2, nullptr, D3DCLEAR_TARGET, 0, 1, 0), D3DERR_INVALIDCALL);
  // Passing no depth surface unbinds the automatic one, so the calls below have no depth buffer to
  // clear.
  ASSERT_EQ(device_->SetRenderTarget(Level0(MakeTarget(4, 4)), nullptr), S_OK);
  EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1, 0), D3DERR_INVALIDCALL);  // none
  // One flag that cannot be met refuses the whole call, even though the colour target alone could
  // be cleared.
  EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1, 0),
            D3DERR_INVALIDCALL);
}

}  // namespace
}  // namespace quorvale::testing
