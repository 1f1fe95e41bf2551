// Deferred clears against clears done at once (the general-path seam also clears at once): a
// pending clear must look written to everything that reads the surface afterwards, whatever
// comes next: a draw over part of it or all of it, a lock, a partial clear, sampling it as a
// texture, a present, or more clears of the depth buffer.
#include "map/geometry.h"
#include "platform/d3d8/objects/surface.h"
#include "platform/seams/presentation_seam.h"
#include "tests/platform/d3d8/path_diff_fixture.h"

namespace quorvale::testing {
namespace {

constexpr int kWidth = 37;
constexpr int kHeight = 23;
constexpr D3DCOLOR kFirst = 0x80123456u;
constexpr D3DCOLOR kSecond = 0x00ABCDEFu;
constexpr DWORD kTargetAndDepth = D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL;

// The scenes' helpers are public, so that a table of plain functions can use them.
class DeferredClears : public PathDiffTest {
 public:
  void SetUp() override {
    PathDiffTest::SetUp();
    Recreate(WindowedParams(kWidth, kHeight, true));
    // Both while they are still bound: scenes bind other targets.
    depth_ = AutoDepth();
    IDirect3DSurface8* back_buffer = nullptr;
    ASSERT_EQ(device_->GetRenderTarget(&back_buffer), S_OK);
    back_buffer_ = Keep(back_buffer);
  }

  IDirect3DDevice8* Device() const { return device_; }
  IDirect3DTexture8* Target(UINT width, UINT height) { return MakeTarget(width, height); }
  IDirect3DSurface8* Surface(IDirect3DTexture8* texture) { return Level0(texture); }
  IDirect3DSurface8* Depth() const { return depth_; }

  IDirect3DSurface8* BackBuffer() const { return back_buffer_; }

  // Starts the scene from known pixels in the back buffer, then clears it and the depth buffer.
  void ClearFrame(D3DCOLOR colour) {
    WriteSurface(BackBuffer(), RandomPixels(kWidth, kHeight, 5));
    ASSERT_EQ(device_->SetRenderTarget(BackBuffer(), depth_), S_OK);
    device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    ASSERT_EQ(device_->Clear(0, nullptr, kTargetAndDepth, colour, 0.25f, 9), S_OK);
  }

  void WriteSurface(IDirect3DSurface8* surface, const Pixels& pixels) {
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(surface->LockRect(&locked, nullptr, 0), S_OK);
    for (int y = 0; y < pixels.height; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<char*>(locked.pBits) +
                                                   static_cast<std::ptrdiff_t>(y) * locked.Pitch);
      std::copy_n(&pixels.values[static_cast<std::size_t>(y) * pixels.width], pixels.width, row);
    }
    ASSERT_EQ(surface->UnlockRect(), S_OK);
  }

  // A textured quad over [left, right) x [top, bottom) of the current target, drawn as the
  // display quad is (a fan, wrap, the texel colour alone).
  void DrawQuad(IDirect3DTexture8* texture, float left, float top, float right, float bottom) {
    device_->SetTexture(0, texture);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device_->SetVertexShader(kVertexFvf);
    const Vertex quad[4] = {At(left, top, 0, 0), At(right, top, 1, 0), At(right, bottom, 1, 1),
                            At(left, bottom, 0, 1)};
    device_->BeginScene();
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(Vertex)), S_OK);
    device_->EndScene();
  }

  IDirect3DTexture8* Picture(int size) { return MakeTexture(RandomPixels(size, size, 6)); }

  Pixels DepthPixels() {
    const auto* depth = static_cast<const d3d8::Surface*>(depth_);
    const d3d8::PixelBuffer& buffer = depth->Pixels();
    return {buffer.width, buffer.height, buffer.pixels};
  }

  IDirect3DSurface8* depth_ = nullptr;
  IDirect3DSurface8* back_buffer_ = nullptr;

  Pixels Presented() {
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), S_OK);
    const seams::WindowFrame* frame = seams::LastHeadlessFrame(kTestWindow);
    if (frame == nullptr) return {};
    return {frame->width, frame->height, frame->pixels};
  }
};

struct ClearScene {
  const char* name;
  Pixels (*run)(DeferredClears&);
};

void PrintTo(const ClearScene& scene, std::ostream* out) { *out << scene.name; }

class ClearScenes : public DeferredClears, public ::testing::WithParamInterface<ClearScene> {};

TEST_P(ClearScenes, LookTheSameAsClearsDoneAtOnce) {
  const BothWays both = RenderBothWays([&] { return GetParam().run(*this); });
  ASSERT_GT(both.general.pixels.values.size(), 0u);
  EXPECT_EQ(Difference(both.fast.pixels, both.general.pixels, "fast"), "");
}

Pixels ThenPartialDraw(DeferredClears& t) {
  t.ClearFrame(kFirst);
  t.DrawQuad(t.Picture(8), 3.5f, 2, 30, 17.25f);
  return ReadSurface(t.BackBuffer());
}

Pixels ThenCoveringDraw(DeferredClears& t) {
  t.ClearFrame(kFirst);
  t.DrawQuad(t.Picture(8), 0, 0, kWidth, kHeight);
  return ReadSurface(t.BackBuffer());
}

Pixels ThenOversizedDraw(DeferredClears& t) {  // covers the target and more, clipped
  t.ClearFrame(kFirst);
  t.DrawQuad(t.Picture(5), -10.5f, -3, kWidth + 7.75f, kHeight + 2);
  return ReadSurface(t.BackBuffer());
}

Pixels ThenCoveringDrawInASmallerViewport(DeferredClears& t) {
  t.ClearFrame(kFirst);
  const D3DVIEWPORT8 viewport = {2, 3, 30, 15, 0, 1};
  EXPECT_EQ(t.Device()->SetViewport(&viewport), S_OK);
  t.DrawQuad(t.Picture(8), 0, 0, kWidth, kHeight);
  return ReadSurface(t.BackBuffer());
}

Pixels ThenTriangles(DeferredClears& t) {
  t.ClearFrame(kFirst);
  t.Device()->SetTexture(0, t.Picture(kMapSize));
  t.Device()->SetVertexShader(kVertexFvf);
  std::vector<Vertex> triangles;
  for (const ScreenVertex& v : MapPassTriangles)
    triangles.push_back({v.x / 5, v.y / 7, 0, 1, v.u, v.v});
  t.Device()->BeginScene();
  EXPECT_EQ(t.Device()->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 4, triangles.data(), sizeof(Vertex)),
            S_OK);
  t.Device()->EndScene();
  return ReadSurface(t.BackBuffer());
}

Pixels ThenLock(DeferredClears& t) {
  t.ClearFrame(kFirst);
  return ReadSurface(t.BackBuffer());
}

// Read through a lock taken before the clear and still held.
Pixels WhileLocked(DeferredClears& t) {
  D3DLOCKED_RECT locked{};
  EXPECT_EQ(t.BackBuffer()->LockRect(&locked, nullptr, 0), S_OK);
  EXPECT_EQ(t.Device()->SetRenderTarget(t.BackBuffer(), nullptr), S_OK);
  EXPECT_EQ(t.Device()->Clear(0, nullptr, D3DCLEAR_TARGET, kSecond, 1, 0), S_OK);
  Pixels seen{kWidth, kHeight, {}};
  for (int y = 0; y < kHeight; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const char*>(locked.pBits) + static_cast<std::ptrdiff_t>(y) * locked.Pitch);
    seen.values.insert(seen.values.end(), row, row + kWidth);
  }
  EXPECT_EQ(t.BackBuffer()->UnlockRect(), S_OK);
  return seen;
}

Pixels ThenClearWithRects(DeferredClears& t) {
  t.ClearFrame(kFirst);
  const D3DRECT rects[] = {{1, 1, 9, 4}, {20, 10, 50, 50}};
  EXPECT_EQ(t.Device()->Clear(2, rects, D3DCLEAR_TARGET, kSecond, 1, 0), S_OK);
  return ReadSurface(t.BackBuffer());
}

Pixels ThenClearOfAViewport(DeferredClears& t) {
  t.ClearFrame(kFirst);
  const D3DVIEWPORT8 viewport = {5, 0, 10, 23, 0, 1};
  EXPECT_EQ(t.Device()->SetViewport(&viewport), S_OK);
  EXPECT_EQ(t.Device()->Clear(0, nullptr, D3DCLEAR_TARGET, kSecond, 1, 0), S_OK);
  return ReadSurface(t.BackBuffer());
}

Pixels ThenAnotherWholeClear(DeferredClears& t) {
  t.ClearFrame(kFirst);
  EXPECT_EQ(t.Device()->Clear(0, nullptr, D3DCLEAR_TARGET, kSecond, 1, 0), S_OK);
  t.DrawQuad(t.Picture(3), 10, 10, 12, 11);
  return ReadSurface(t.BackBuffer());
}

// A render-target texture cleared, then read by a draw into the back buffer.
Pixels ThenSampled(DeferredClears& t) {
  IDirect3DTexture8* target = t.Target(16, 8);
  WriteLevel(target, 0, RandomPixels(16, 8, 7));
  EXPECT_EQ(t.Device()->SetRenderTarget(t.Surface(target), nullptr), S_OK);
  EXPECT_EQ(t.Device()->Clear(0, nullptr, D3DCLEAR_TARGET, kSecond, 1, 0), S_OK);
  t.ClearFrame(kFirst);
  t.DrawQuad(target, 4, 4, 20, 12);
  return ReadSurface(t.BackBuffer());
}

// A render-target texture cleared and then partly drawn into, then read by a draw.
Pixels ThenPartlyDrawnAndSampled(DeferredClears& t) {
  IDirect3DTexture8* target = t.Target(16, 8);
  EXPECT_EQ(t.Device()->SetRenderTarget(t.Surface(target), nullptr), S_OK);
  EXPECT_EQ(t.Device()->Clear(0, nullptr, D3DCLEAR_TARGET, kSecond, 1, 0), S_OK);
  t.DrawQuad(t.Picture(4), 0, 0, 8, 8);
  t.ClearFrame(kFirst);
  t.DrawQuad(target, 0, 0, kWidth, kHeight);
  return ReadSurface(t.BackBuffer());
}

Pixels ThenPresent(DeferredClears& t) {
  t.ClearFrame(kFirst);
  return t.Presented();
}

Pixels ThenPartialDrawAndPresent(DeferredClears& t) {
  t.ClearFrame(kFirst);
  t.DrawQuad(t.Picture(8), 7, 0, 8, kHeight);  // one column
  return t.Presented();
}

Pixels ThenCoveringDrawAndPresent(DeferredClears& t) {
  t.ClearFrame(kFirst);
  t.DrawQuad(t.Picture(8), 0, 0, kWidth, kHeight);
  return t.Presented();
}

// Depth and stencil: a whole clear of both, then of the stencil alone, then read.
Pixels DepthThenStencil(DeferredClears& t) {
  t.ClearFrame(kFirst);
  EXPECT_EQ(t.Device()->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 1, 0x1FE), S_OK);
  return t.DepthPixels();
}

Pixels DepthThenRects(DeferredClears& t) {
  t.ClearFrame(kFirst);
  const D3DRECT rect = {3, 4, 11, 9};
  EXPECT_EQ(t.Device()->Clear(1, &rect, D3DCLEAR_ZBUFFER, 0, 0.75f, 0), S_OK);
  EXPECT_EQ(t.Device()->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 1, 3), S_OK);
  return t.DepthPixels();
}

// The depth buffer is larger than a small target, so a whole clear of the target is a partial
// one of the depth buffer.
Pixels DepthLargerThanTheTarget(DeferredClears& t) {
  t.ClearFrame(kFirst);
  EXPECT_EQ(t.Device()->SetRenderTarget(t.Surface(t.Target(16, 8)), t.Depth()), S_OK);
  EXPECT_EQ(t.Device()->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 0.5f, 0), S_OK);
  return t.DepthPixels();
}

// The program's frame: clear, seed, one map step, show, present.
Pixels ProgramFrame(DeferredClears& t) {
  IDirect3DTexture8* targets[2] = {t.Target(kMapSize, kMapSize), t.Target(kMapSize, kMapSize)};
  IDirect3DDevice8* device = t.Device();
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetVertexShader(kVertexFvf);
  auto pass = [&](IDirect3DTexture8* into, IDirect3DTexture8* from, D3DPRIMITIVETYPE type,
                  UINT count, const ScreenVertex* vertices) {
    EXPECT_EQ(device->SetRenderTarget(into ? t.Surface(into) : t.BackBuffer(),
                                      into ? nullptr : t.Depth()),
              S_OK);
    device->SetTexture(0, from);
    EXPECT_EQ(device->DrawPrimitiveUP(type, count, vertices, sizeof(ScreenVertex)), S_OK);
  };
  EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1, 0), S_OK);
  device->BeginScene();
  pass(targets[0], t.Picture(kMapSize), D3DPT_TRIANGLEFAN, 2, SeedQuad);
  pass(targets[1], targets[0], D3DPT_TRIANGLELIST, 4, MapPassTriangles);
  pass(nullptr, targets[1], D3DPT_TRIANGLEFAN, 2, DisplayQuad);  // clipped to 37 x 23
  device->EndScene();
  return t.Presented();
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, ClearScenes,
    ::testing::Values(ClearScene{"ThenPartialDraw", ThenPartialDraw},
                      ClearScene{"ThenCoveringDraw", ThenCoveringDraw},
                      ClearScene{"ThenOversizedDraw", ThenOversizedDraw},
                      ClearScene{"ThenCoveringDrawInASmallerViewport",
                                 ThenCoveringDrawInASmallerViewport},
                      ClearScene{"ThenTriangles", ThenTriangles}, ClearScene{"ThenLock", ThenLock},
                      ClearScene{"WhileLocked", WhileLocked},
                      ClearScene{"ThenClearWithRects", ThenClearWithRects},
                      ClearScene{"ThenClearOfAViewport", ThenClearOfAViewport},
                      ClearScene{"ThenAnotherWholeClear", ThenAnotherWholeClear},
                      ClearScene{"ThenSampled", ThenSampled},
                      ClearScene{"ThenPartlyDrawnAndSampled", ThenPartlyDrawnAndSampled},
                      ClearScene{"ThenPresent", ThenPresent},
                      ClearScene{"ThenPartialDrawAndPresent", ThenPartialDrawAndPresent},
                      ClearScene{"ThenCoveringDrawAndPresent", ThenCoveringDrawAndPresent},
                      ClearScene{"DepthThenStencil", DepthThenStencil},
                      ClearScene{"DepthThenRects", DepthThenRects},
                      ClearScene{"DepthLargerThanTheTarget", DepthLargerThanTheTarget},
                      ClearScene{"ProgramFrame", ProgramFrame}),
    [](const ::testing::TestParamInfo<ClearScene>& c) { return std::string(c.param.name); });

// The cleared colour itself, not only agreement: a whole clear read back at once is the colour
// everywhere, as the X8R8G8B8 back buffer stores it.
TEST_F(DeferredClears, AWholeClearReadsBackAsItsColour) {
  ASSERT_EQ(device_->SetRenderTarget(BackBuffer(), nullptr), S_OK);
  ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, kFirst, 1, 0), S_OK);
  EXPECT_EQ(Difference(ReadSurface(BackBuffer()), Filled(kWidth, kHeight, kFirst | 0xFF000000u),
                       "back-buffer"),
            "");
}

}  // namespace
}  // namespace quorvale::testing
