// Device state: the platform defaults, what can be set, the render target and viewport rules,
// and the references the device hands out and keeps.
#include "platform/common/ref_counted.h"
#include "tests/platform/d3d8/d3d8_fixture.h"

namespace quorvale::testing {
namespace {

// Checks the device's state by reading it back after creation or after a set call, and by drawing
// and comparing pixels where a state only shows in its effect. The default tables are compared
// against a fresh device, with and without a depth buffer where that matters. The refusal tests
// pass one bad argument at a time, and the ownership tests compare reference or live object counts
// before and after a call. SetRenderTarget also replaces the viewport, so a test that wants its
// own viewport sets it after the target is bound.
struct RenderStateDefault {
  D3DRENDERSTATETYPE state;
  DWORD without_depth;
  DWORD with_depth;
};

TEST_F(DeviceTest, RenderStatesStartAtThePlatformDefaults) {
  // Only D3DRS_ZENABLE depends on the depth buffer; the other rows carry the same value twice.
  const RenderStateDefault defaults[] = {{D3DRS_ZENABLE, D3DZB_FALSE, D3DZB_TRUE},
                                         {D3DRS_FILLMODE, D3DFILL_SOLID, D3DFILL_SOLID},
                                         {D3DRS_ZWRITEENABLE, TRUE, TRUE},
                                         {D3DRS_ALPHATESTENABLE, FALSE, FALSE},
                                         {D3DRS_CULLMODE, D3DCULL_CCW, D3DCULL_CCW},
                                         {D3DRS_ALPHABLENDENABLE, FALSE, FALSE},
                                         {D3DRS_FOGENABLE, FALSE, FALSE},
                                         {D3DRS_STENCILENABLE, FALSE, FALSE},
                                         {D3DRS_LIGHTING, TRUE, TRUE}};
  for (const bool depth : {false, true}) {
    // A new device for each round, so the states read are those of creation and not leftovers of
    // the round before.
    Recreate(WindowedParams(16, 16, depth));
    for (const RenderStateDefault& d : defaults) {
      // A value that no row expects, so a getter that returns S_OK without writing anything fails
      // the comparison.
      DWORD value = 0xDEAD;
      ASSERT_EQ(device_->GetRenderState(d.state, &value), S_OK);
      EXPECT_EQ(value, depth ? d.with_depth : d.without_depth)
          << "state " << d.state << (depth ? " with" : " without") << " a depth buffer";
    }
  }
}

TEST_F(DeviceTest, TextureStagesStartAtThePlatformDefaults) {
  struct StageDefault {
    D3DTEXTURESTAGESTATETYPE type;
    DWORD first;  // stage 0
    DWORD later;  // stages 1 to 7
  };
  const StageDefault defaults[] = {{D3DTSS_COLOROP, D3DTOP_MODULATE, D3DTOP_DISABLE},
                                   {D3DTSS_COLORARG1, D3DTA_TEXTURE, D3DTA_TEXTURE},
                                   {D3DTSS_COLORARG2, D3DTA_CURRENT, D3DTA_CURRENT},
                                   {D3DTSS_ALPHAOP, D3DTOP_SELECTARG1, D3DTOP_DISABLE},
                                   {D3DTSS_ALPHAARG1, D3DTA_TEXTURE, D3DTA_TEXTURE},
                                   {D3DTSS_ALPHAARG2, D3DTA_CURRENT, D3DTA_CURRENT},
                                   {D3DTSS_ADDRESSU, D3DTADDRESS_WRAP, D3DTADDRESS_WRAP},
                                   {D3DTSS_ADDRESSV, D3DTADDRESS_WRAP, D3DTADDRESS_WRAP},
                                   {D3DTSS_MAGFILTER, D3DTEXF_POINT, D3DTEXF_POINT},
                                   {D3DTSS_MINFILTER, D3DTEXF_POINT, D3DTEXF_POINT},
                                   {D3DTSS_MIPFILTER, D3DTEXF_NONE, D3DTEXF_NONE}};
  for (DWORD stage = 0; stage < 8; ++stage) {
    for (const StageDefault& d : defaults) {
      DWORD value = 0xDEAD;
      ASSERT_EQ(device_->GetTextureStageState(stage, d.type, &value), S_OK);
      EXPECT_EQ(value, stage == 0 ? d.first : d.later) << "stage " << stage << " state " << d.type;
    }
    // Kept out of the table because this default is the stage's own number: stage 3 reads
    // coordinate set 3.
    DWORD index = 0xDEAD;
    device_->GetTextureStageState(stage, D3DTSS_TEXCOORDINDEX, &index);
    EXPECT_EQ(index, stage);
  }
  DWORD shader = 0xDEAD;
  device_->GetPixelShader(&shader);
  EXPECT_EQ(shader, 0u);
}

// What the defaults above do to a draw on a fresh device: point sampling and wrap addressing,
// the texture's colour and alpha as they are (modulated by the white of a vertex without a
// diffuse colour; no alpha test, blending or fog; the later stages off), and counter-clockwise
// triangles culled.
TEST_F(DeviceTest, AFreshDeviceDrawsAsItsDefaultsSay) {
  // The four alphas differ on purpose: an alpha test or blending left on would drop or change the
  // texel with alpha 0x00 and the two half-transparent ones.
  const Pixels texels{2, 2, {0x00FF0000u, 0x8000FF00u, 0xFF0000FFu, 0x40FFFFFFu}};
  IDirect3DTexture8* texture = MakeTexture(texels);
  IDirect3DTexture8* target = MakeTarget(4, 4);
  // Equal to none of the texels, so a pixel that was not drawn stands out.
  constexpr D3DCOLOR kCleared = 0xFF123456u;
  // Twice across the texture: pixel (i, j) samples on the border of texel (i, j), which point
  // sampling takes whole and a linear filter would blend, and past the right and bottom edges,
  // which wrap takes from the left and top and clamp would not.
  const std::vector<Vertex> clockwise = {
      {0, 0, 0, 1, 0, 0}, {4, 0, 0, 1, 2, 0}, {4, 4, 0, 1, 2, 2}, {0, 4, 0, 1, 0, 2}};
  ClearTo(Level0(target), kCleared);
  ASSERT_EQ(Draw(Level0(target), texture, D3DPT_TRIANGLEFAN, clockwise), S_OK);
  Pixels expected = Filled(4, 4);
  for (int j = 0; j < 4; ++j) {
    // At pixel i the coordinate is 2 * i / 4, which times 2 texels is i, and wrapping makes it i %
    // 2. Pixel (3, 0) therefore takes texel (1, 0), 0x8000FF00.
    for (int i = 0; i < 4; ++i) expected.At(i, j) = texels.At(i % 2, j % 2);
  }
  EXPECT_EQ(Difference(ReadSurface(Level0(target)), expected, "clockwise"), "");

  // The same four corners in reverse order cover the same square with the opposite winding, so
  // culling is the only thing that can keep the pixels away.
  const std::vector<Vertex> counter_clockwise(clockwise.rbegin(), clockwise.rend());
  // Needed because the target still holds the first draw, which would hide whether the second one
  // drew.
  ClearTo(Level0(target), kCleared);
  ASSERT_EQ(Draw(Level0(target), texture, D3DPT_TRIANGLEFAN, counter_clockwise), S_OK);
  EXPECT_EQ(Difference(ReadSurface(Level0(target)), Filled(4, 4, kCleared), "culled"), "");
}

TEST_F(DeviceTest, StatesReadBackWhatWasSetAndUnknownOnesAreRefused) {
  EXPECT_EQ(device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), S_OK);
  // Set on stage 3 and read back from stage 3, with a value other than the wrap default.
  EXPECT_EQ(device_->SetTextureStageState(3, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP), S_OK);
  EXPECT_EQ(device_->SetVertexShader(0x1234), S_OK);  // kept; only a draw refuses it
  DWORD value = 0;
  device_->GetRenderState(D3DRS_CULLMODE, &value);
  EXPECT_EQ(value, DWORD{D3DCULL_NONE});
  device_->GetTextureStageState(3, D3DTSS_ADDRESSU, &value);
  EXPECT_EQ(value, DWORD{D3DTADDRESS_CLAMP});
  device_->GetVertexShader(&value);
  EXPECT_EQ(value, 0x1234u);

  EXPECT_EQ(device_->SetRenderState(static_cast<D3DRENDERSTATETYPE>(9), 1), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->GetRenderState(static_cast<D3DRENDERSTATETYPE>(500), &value),
            D3DERR_INVALIDCALL);
  // Stages run from 0 to 7, so 8 is the first one out of range. SetTexture below keeps the same
  // limit, even for a null texture.
  EXPECT_EQ(device_->SetTextureStageState(8, D3DTSS_COLOROP, D3DTOP_DISABLE), D3DERR_INVALIDCALL);
  // Stage 0 is valid, so the refusal is due to the state type alone.
  EXPECT_EQ(device_->SetTextureStageState(0, static_cast<D3DTEXTURESTAGESTATETYPE>(7), 0),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->SetTexture(8, nullptr), D3DERR_INVALIDCALL);
}

TEST_F(DeviceTest, SetRenderTargetMakesTheViewportTheWholeTarget) {
  IDirect3DSurface8* small = Level0(MakeTarget(32, 16));
  // This part would also fit into the 32x16 target (4 + 8 = 12), so the change below comes from
  // binding the target and not from a viewport that no longer fits.
  const D3DVIEWPORT8 part = {4, 4, 8, 8, 0.25f, 0.75f};
  ASSERT_EQ(device_->SetViewport(&part), S_OK);
  D3DVIEWPORT8 viewport{};
  device_->GetViewport(&viewport);
  EXPECT_EQ(viewport.X, 4u);
  EXPECT_EQ(viewport.Width, 8u);

  ASSERT_EQ(device_->SetRenderTarget(small, nullptr), S_OK);
  device_->GetViewport(&viewport);
  EXPECT_EQ(viewport.X, 0u);
  EXPECT_EQ(viewport.Y, 0u);
  EXPECT_EQ(viewport.Width, 32u);
  EXPECT_EQ(viewport.Height, 16u);
  // The depth range goes back to 0..1 as well, not only the rectangle.
  EXPECT_EQ(viewport.MinZ, 0.0f);
  EXPECT_EQ(viewport.MaxZ, 1.0f);
}

TEST_F(DeviceTest, ViewportsMustLieInsideTheTarget) {
  // The target is the 64x64 back buffer. In turn: one pixel too wide; 60 + 8 = 68, past the right
  // edge; zero width; a negative MinZ; and an X whose sum with the width overflows, 0xFFFFFFF0 +
  // 0x20 = 0x10 in 32 bits, which would pass a check that simply adds the two.
  const D3DVIEWPORT8 refused[] = {{0, 0, 65, 64, 0, 1},
                                  {60, 0, 8, 8, 0, 1},
                                  {0, 0, 0, 8, 0, 1},
                                  {0, 0, 8, 8, -0.5f, 1},
                                  {0xFFFFFFF0u, 0, 0x20, 8, 0, 1}};
  for (const D3DVIEWPORT8& viewport : refused) {
    EXPECT_EQ(device_->SetViewport(&viewport), D3DERR_INVALIDCALL)
        << viewport.X << "," << viewport.Width;
  }
  EXPECT_EQ(device_->SetViewport(nullptr), D3DERR_INVALIDCALL);
}

TEST_F(DeviceTest, DrawsAreClippedToTheViewport) {
  IDirect3DSurface8* target = Level0(MakeTarget(8, 8));
  ClearTo(target, 0xFF000000);
  const D3DVIEWPORT8 part = {2, 3, 4, 2, 0, 1};
  // Must come after the target is bound, since binding resets the viewport to the whole target.
  // For the same reason no target may be bound between here and the draw.
  ASSERT_EQ(device_->SetViewport(&part), S_OK);
  device_->SetVertexShader(kVertexFvf);
  // Reaches 4 pixels past the target on each side, so the edges of the white area can only come
  // from the viewport.
  const std::vector<Vertex> quad = {At(-4, -4), At(12, -4), At(12, 12), At(-4, 12)};
  device_->BeginScene();
  ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad.data(), sizeof(Vertex)), S_OK);
  device_->EndScene();
  const Pixels drawn = ReadSurface(target);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // X = 2 with Width = 4 gives columns 2 to 5, and Y = 3 with Height = 2 gives rows 3 and 4:
      // eight white pixels, with the far edges exclusive.
      const bool inside = x >= 2 && x < 6 && y >= 3 && y < 5;
      EXPECT_EQ(drawn.At(x, y), inside ? 0xFFFFFFFFu : 0xFF000000u) << x << "," << y;
    }
  }
}

TEST_F(DeviceTest, OnlyRenderTargetsCanBeDrawnInto) {
  Recreate(WindowedParams(16, 16, true));
  IDirect3DTexture8* picture = MakeTexture(Filled(4, 4, 0));
  IDirect3DSurface8* depth = AutoDepth();
  IDirect3DSurface8* target = Level0(MakeTarget(8, 8));
  EXPECT_EQ(device_->SetRenderTarget(nullptr, nullptr), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->SetRenderTarget(Level0(picture), nullptr), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->SetRenderTarget(depth, nullptr), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->SetRenderTarget(target, target), D3DERR_INVALIDCALL);  // not a depth buffer
  // The same target and depth surface that were refused in the wrong roles are accepted in the
  // right ones; the 8x8 target fits the 16x16 depth buffer.
  EXPECT_EQ(device_->SetRenderTarget(target, depth), S_OK);
  Out<IDirect3DSurface8> current;
  ASSERT_EQ(device_->GetRenderTarget(&current), S_OK);
  // The getter returns the very pointer that was set, so callers may compare surfaces by address.
  EXPECT_EQ(current.get(), target);
}

TEST_F(DeviceTest, ADepthBufferSmallerThanTheTargetIsRefused) {
  Recreate(WindowedParams(16, 16, true));
  IDirect3DSurface8* depth = AutoDepth();
  // Each dimension counts on its own: 32x8 has as many pixels as the 16x16 depth buffer and is
  // lower, but it is wider, and that is enough to refuse it.
  EXPECT_EQ(device_->SetRenderTarget(Level0(MakeTarget(32, 8)), depth), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->SetRenderTarget(Level0(MakeTarget(8, 8)), depth), S_OK);
}

// The reference count of object right now (Release returns what is left).
ULONG References(IUnknown* object) {
  // AddRef comes first so that Release cannot drop the last reference. A count of 2 goes to 3 and
  // back, and Release returns 2.
  object->AddRef();
  return object->Release();
}

TEST_F(DeviceTest, GetRenderTargetAndGetDepthStencilSurfaceAddAReference) {
  Recreate(WindowedParams(16, 16, true));
  Out<IDirect3DSurface8> first, second, depth, again;
  ASSERT_EQ(device_->GetRenderTarget(&first), S_OK);
  // Measured while first already holds its reference. Only the difference is checked, because the
  // absolute count depends on what the device itself keeps.
  const ULONG held = References(first.get());
  ASSERT_EQ(device_->GetRenderTarget(&second), S_OK);
  EXPECT_EQ(second.get(), first.get());
  EXPECT_EQ(References(first.get()), held + 1);

  ASSERT_EQ(device_->GetDepthStencilSurface(&depth), S_OK);
  const ULONG depth_held = References(depth.get());
  ASSERT_EQ(device_->GetDepthStencilSurface(&again), S_OK);
  EXPECT_EQ(again.get(), depth.get());
  EXPECT_EQ(References(depth.get()), depth_held + 1);
}

TEST_F(DeviceTest, WithoutADepthBufferGetDepthStencilSurfaceFindsNothing) {
  // A non-null start value that is never dereferenced; it lets the last check show that the getter
  // clears the pointer even when it fails.
  IDirect3DSurface8* depth = reinterpret_cast<IDirect3DSurface8*>(std::uintptr_t{1});
  EXPECT_EQ(device_->GetDepthStencilSurface(&depth), D3DERR_NOTFOUND);
  EXPECT_EQ(depth, nullptr);
}

TEST_F(DeviceTest, ABoundTextureStaysAliveUntilUnbound) {
  const int before = platform::LiveObjectCount();
  {
    Out<IDirect3DTexture8> texture;
    ASSERT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), S_OK);
    ASSERT_EQ(device_->SetTexture(0, texture.get()), S_OK);
  }
  // The local reference went with the scope above, so what is still alive is held by the binding.
  EXPECT_GT(platform::LiveObjectCount(), before);
  Out<IDirect3DBaseTexture8> bound;
  ASSERT_EQ(device_->GetTexture(0, &bound), S_OK);
  ASSERT_NE(bound.get(), nullptr);
  EXPECT_EQ(bound->GetLevelCount(), 1u);
  // GetTexture added a reference, so it has to go before the count: otherwise the texture would
  // outlive the unbinding and the last check would fail.
  bound.Reset();
  ASSERT_EQ(device_->SetTexture(0, nullptr), S_OK);
  EXPECT_EQ(platform::LiveObjectCount(), before);
}

TEST_F(DeviceTest, SceneBracketsDoNotNest) {
  EXPECT_EQ(device_->EndScene(), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->BeginScene(), S_OK);
  EXPECT_EQ(device_->BeginScene(), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->EndScene(), S_OK);
  // The refused second BeginScene must not have been counted: one EndScene closes the scene, and
  // another finds none open.
  EXPECT_EQ(device_->EndScene(), D3DERR_INVALIDCALL);
}

}  // namespace
}  // namespace quorvale::testing
