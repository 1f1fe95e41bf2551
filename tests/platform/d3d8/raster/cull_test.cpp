// Culling by winding as seen on the target (x right, y down).
#include "tests/platform/d3d8/d3d8_fixture.h"

namespace quorvale::testing {
namespace {

struct CullCase {
  const char* name;
  DWORD mode;  // 0: never set, the device default
  bool clockwise;
  bool drawn;
};

class Culling : public DeviceTest, public ::testing::WithParamInterface<CullCase> {};

// Draws half of an 8 x 8 target as one white triangle on black, then probes one pixel inside it
// and one outside.
TEST_P(Culling, KeepsOrDiscardsByWinding) {
  const CullCase& c = GetParam();
  IDirect3DSurface8* target = Level0(MakeTarget(8, 8));
  ClearTo(target, 0xFF000000);
  // Zero can stand for "not set" because D3DCULL_NONE, the lowest mode, is 1.
  if (c.mode != 0) device_->SetRenderState(D3DRS_CULLMODE, c.mode);
  // (0,0) -> (8,0) -> (0,8) turns clockwise on screen.
  const std::vector<Vertex> clockwise = {At(0, 0), At(8, 0), At(0, 8)};
  // The same corners with the last two swapped: the area stays, the winding turns.
  const std::vector<Vertex> counter = {At(0, 0), At(0, 8), At(8, 0)};
  ASSERT_EQ(Draw(target, nullptr, D3DPT_TRIANGLELIST, c.clockwise ? clockwise : counter), S_OK);
  const Pixels drawn = ReadSurface(target);
  // The long edge is x + y = 8, so (1,1) with sum 2 lies inside and (7,7) with sum 14 beyond it.
  EXPECT_EQ(drawn.At(1, 1), c.drawn ? 0xFFFFFFFFu : 0xFF000000u);
  EXPECT_EQ(drawn.At(7, 7), 0xFF000000u);  // outside either way
}

INSTANTIATE_TEST_SUITE_P(
    Modes, Culling,
    ::testing::Values(CullCase{"DefaultKeepsClockwise", 0, true, true},
                      CullCase{"DefaultCullsCounterClockwise", 0, false, false},
                      CullCase{"CwCullsClockwise", D3DCULL_CW, true, false},
                      CullCase{"CwKeepsCounterClockwise", D3DCULL_CW, false, true},
                      CullCase{"NoneKeepsClockwise", D3DCULL_NONE, true, true},
                      CullCase{"NoneKeepsCounterClockwise", D3DCULL_NONE, false, true}),
    [](const ::testing::TestParamInfo<CullCase>& c) { return std::string(c.param.name); });

// Three triangles of no area: a diagonal line, a single point and a horizontal line. Their
// vertices sit on pixel centres, so an edge test that counted both sides as inside would light
// pixels.
TEST_F(DeviceTest, DegenerateTrianglesDrawNothing) {
  IDirect3DSurface8* target = Level0(MakeTarget(8, 8));
  ClearTo(target, 0xFF000000);
  // With culling off, a blank target cannot be put down to winding.
  device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  ASSERT_EQ(Draw(target, nullptr, D3DPT_TRIANGLELIST,
                 {At(0, 0), At(4, 4), At(8, 8), At(2, 2), At(2, 2), At(2, 2), At(0, 3), At(8, 3),
                  At(4, 3)}),
            S_OK);
  EXPECT_EQ(Difference(ReadSurface(target), Filled(8, 8, 0xFF000000), "target"), "");
}

}  // namespace
}  // namespace quorvale::testing
