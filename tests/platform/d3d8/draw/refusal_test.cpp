// What the device refuses: every draw that needs something outside its subset fails with
// D3DERR_INVALIDCALL and leaves the target as it was.
#include <cmath>
#include <functional>
#include <limits>

#include "tests/platform/d3d8/d3d8_fixture.h"

namespace quorvale::testing {
namespace {

// Differs from the white texture, so a pixel written by a draw that should have failed is noticed.
constexpr std::uint32_t kUntouched = 0xFF123456u;

// A draw that the device makes unless one thing about it changes.
struct Scene {
  // DrawScene fills the first five members by position, so their order matters; the rest start
  // from the defaults below.
  IDirect3DDevice8* device;
  IDirect3DSurface8* depth;  // the automatic depth buffer
  // Kept next to its surface so that a case can bind the target as its own texture.
  IDirect3DTexture8* target_texture;
  IDirect3DSurface8* target;
  IDirect3DTexture8* texture;
  D3DPRIMITIVETYPE type = D3DPT_TRIANGLEFAN;
  // Held apart from the vertices, so a case can ask for a count that does not fit them.
  UINT count = 2;
  // A fan over the whole 8 x 8 target, made of the triangles (0, 1, 2) and (0, 2, 3).
  std::vector<Vertex> vertices = {At(0, 0, 0, 0), At(8, 0, 1, 0), At(8, 8, 1, 1), At(0, 8, 0, 1)};
  bool null_vertices = false;
  UINT stride = sizeof(Vertex);
  bool in_scene = true;
};

// The change receives the scene by reference and may edit its members, the device's states, or
// both.
struct RefusalCase {
  const char* name;
  std::function<void(Scene&)> change;
};

class Refusals : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    Recreate(WindowedParams(64, 64, true));  // z testing on, and a depth buffer to attach
    // Fetched now, because the ClearTo in DrawScene unbinds the depth buffer.
    depth_ = AutoDepth();
  }
  IDirect3DSurface8* depth_ = nullptr;

  // Draws the scene once change has had its say; returns what the draw returned.
  HRESULT DrawScene(const std::function<void(Scene&)>& change) {
    IDirect3DTexture8* target_texture = MakeTarget(8, 8);
    Scene scene{device_, depth_, target_texture, Level0(target_texture),
                MakeTexture(Filled(2, 2, 0xFFFFFFFF))};
    // Also binds the target without a depth buffer, which is why the z testing left on does not
    // get in the way of the unchanged scene.
    ClearTo(scene.target, kUntouched);
    device_->SetTexture(0, scene.texture);
    device_->SetVertexShader(kVertexFvf);
    // Runs after the normal setup and before the scene opens, so whatever it sets has the last
    // word.
    change(scene);
    if (scene.in_scene) device_->BeginScene();
    const void* data = scene.null_vertices ? nullptr : scene.vertices.data();
    const HRESULT result = device_->DrawPrimitiveUP(scene.type, scene.count, data, scene.stride);
    if (scene.in_scene) device_->EndScene();
    // Read after a failed draw as well, since the refusals must show that the target kept its
    // colour.
    drawn_ = ReadSurface(scene.target);
    return result;
  }
  Pixels drawn_;
};

class RefusedDraw : public Refusals, public ::testing::WithParamInterface<RefusalCase> {};

// Each case departs from a scene that draws, so the failure can be put down to that one change.
// DrawScene has to run first, as it fills drawn_.
TEST_P(RefusedDraw, FailsAndDrawsNothing) {
  EXPECT_EQ(DrawScene(GetParam().change), D3DERR_INVALIDCALL);
  EXPECT_EQ(drawn_, Filled(8, 8, kUntouched));
}

// The controls: the scene itself draws, with lighting on (the default) and with z testing on
// while no depth buffer is attached, which then tests nothing.
TEST_F(Refusals, TheUnchangedSceneDraws) {
  EXPECT_EQ(DrawScene([](Scene&) {}), S_OK);
  EXPECT_EQ(drawn_, Filled(8, 8, 0xFFFFFFFF));
}

TEST_F(Refusals, ZTestingWithoutADepthBufferDraws) {
  EXPECT_EQ(DrawScene([](Scene& s) { s.device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE); }), S_OK);
  EXPECT_EQ(drawn_, Filled(8, 8, 0xFFFFFFFF));
}

// The setter's result is dropped here and in Stage: the tests ask for the refusal from the draw,
// not from the setting of a state.
void RenderState(Scene& s, D3DRENDERSTATETYPE state, DWORD value) {
  s.device->SetRenderState(state, value);
}
void Stage(Scene& s, DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
  s.device->SetTextureStageState(stage, type, value);
}

// Comparisons with NaN are false, so a check of the form "x > limit" would let it through;
// NotANumber covers that.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Several rows depend on exact numbers. A stride of 28 is the size of ColouredVertex, while the
// bound format needs 24; StrideWithoutTheDiffuseColour is the reverse, with 24 given and 28
// needed. TooManyPrimitives asks for 65536 triangles from four vertices, so the count must be
// refused before the vertices are read. In TextureCoordinateBeyondRange the bad vertex 3 belongs
// only to the second triangle, so the vertices must be checked before the first triangle writes a
// pixel, or the target would not stay untouched.
INSTANTIATE_TEST_SUITE_P(
    Subset, RefusedDraw,
    ::testing::Values(
        RefusalCase{"OutsideAScene", [](Scene& s) { s.in_scene = false; }},
        RefusalCase{"UnsupportedVertexFormat",
                    [](Scene& s) { s.device->SetVertexShader(D3DFVF_XYZRHW); }},
        RefusalCase{"PixelShader", [](Scene& s) { s.device->SetPixelShader(1); }},
        RefusalCase{"AlphaBlending",
                    [](Scene& s) { RenderState(s, D3DRS_ALPHABLENDENABLE, TRUE); }},
        RefusalCase{"AlphaTest", [](Scene& s) { RenderState(s, D3DRS_ALPHATESTENABLE, TRUE); }},
        RefusalCase{"Fog", [](Scene& s) { RenderState(s, D3DRS_FOGENABLE, TRUE); }},
        RefusalCase{"Stencil", [](Scene& s) { RenderState(s, D3DRS_STENCILENABLE, TRUE); }},
        RefusalCase{"Wireframe",
                    [](Scene& s) { RenderState(s, D3DRS_FILLMODE, D3DFILL_WIREFRAME); }},
        RefusalCase{"UnknownCullMode", [](Scene& s) { RenderState(s, D3DRS_CULLMODE, 0); }},
        RefusalCase{"LinearMagnification",
                    [](Scene& s) { Stage(s, 0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR); }},
        RefusalCase{"LinearMinification",
                    [](Scene& s) { Stage(s, 0, D3DTSS_MINFILTER, D3DTEXF_LINEAR); }},
        RefusalCase{"PointMipFilter",
                    [](Scene& s) { Stage(s, 0, D3DTSS_MIPFILTER, D3DTEXF_POINT); }},
        RefusalCase{"LinearMipFilter",
                    [](Scene& s) { Stage(s, 0, D3DTSS_MIPFILTER, D3DTEXF_LINEAR); }},
        RefusalCase{"MirrorAddressing",
                    [](Scene& s) { Stage(s, 0, D3DTSS_ADDRESSV, D3DTADDRESS_MIRROR); }},
        RefusalCase{"SecondCoordinateSet", [](Scene& s) { Stage(s, 0, D3DTSS_TEXCOORDINDEX, 1); }},
        RefusalCase{"SecondStageEnabled",
                    [](Scene& s) { Stage(s, 1, D3DTSS_COLOROP, D3DTOP_SELECTARG1); }},
        RefusalCase{"UnknownColourOperation",
                    [](Scene& s) { Stage(s, 0, D3DTSS_COLOROP, D3DTOP_MODULATE + 1); }},
        RefusalCase{"UnknownColourArgument",
                    [](Scene& s) { Stage(s, 0, D3DTSS_COLORARG2, 3); }},  // the texture factor
        RefusalCase{"UnknownAlphaOperation",
                    [](Scene& s) { Stage(s, 0, D3DTSS_ALPHAOP, D3DTOP_MODULATE + 1); }},
        RefusalCase{"DepthTestWithADepthBuffer",
                    [](Scene& s) {
                      // Attaches the depth buffer again, since ClearTo left the target without
                      // one; z testing alone is not refused.
                      s.device->SetRenderTarget(s.target, s.depth);
                      RenderState(s, D3DRS_ZENABLE, D3DZB_TRUE);
                    }},
        RefusalCase{"SamplingTheTarget",
                    [](Scene& s) { s.device->SetTexture(0, s.target_texture); }},
        RefusalCase{"SystemMemoryTexture",
                    [](Scene& s) {
                      // Created here because MakeTexture uses the managed pool.
                      IDirect3DTexture8* texture = nullptr;
                      s.device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM,
                                              &texture);
                      s.device->SetTexture(0, texture);
                      // Gives up the creation reference. The device holds its own while the
                      // texture is bound, so the texture is still there for the draw and is not
                      // left over at the leak check.
                      texture->Release();
                    }},
        RefusalCase{"TriangleStrip", [](Scene& s) { s.type = D3DPT_TRIANGLESTRIP; }},
        RefusalCase{"PointList", [](Scene& s) { s.type = D3DPT_POINTLIST; }},
        RefusalCase{"NoPrimitives", [](Scene& s) { s.count = 0; }},
        RefusalCase{"TooManyPrimitives", [](Scene& s) { s.count = 0x10000; }},
        RefusalCase{"NoVertices", [](Scene& s) { s.null_vertices = true; }},
        RefusalCase{"WrongStride", [](Scene& s) { s.stride = 28; }},
        RefusalCase{"StrideWithoutTheDiffuseColour",
                    [](Scene& s) { s.device->SetVertexShader(kColouredFvf); }},
        RefusalCase{"CoordinateBeyondTheExactRange", [](Scene& s) { s.vertices[2].x = 2.0e6f; }},
        RefusalCase{"NotANumber", [](Scene& s) { s.vertices[1].y = kNaN; }},
        RefusalCase{"TextureCoordinateBeyondRange", [](Scene& s) { s.vertices[3].u = 1.0e4f; }},
        RefusalCase{"PerspectiveWithinATriangle", [](Scene& s) { s.vertices[2].rhw = 0.5f; }}),
    [](const ::testing::TestParamInfo<RefusalCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace quorvale::testing
