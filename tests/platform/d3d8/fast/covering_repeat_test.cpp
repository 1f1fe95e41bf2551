// A draw that covers its whole target, repeated onto what it wrote, writes nothing: the program's
// frame at rest (clear, display quad, present) keeps the back buffer's version and its pixels.
// Anything that could change the picture between two such frames must draw again, and every
// frame must match the general path pixel for pixel.
#include "platform/d3d8/objects/surface.h"
#include "platform/seams/presentation_seam.h"
#include "tests/platform/d3d8/path_diff_fixture.h"

namespace quorvale::testing {
namespace {

using seams::DrawPath;

constexpr int kWidth = 64;  // four times the picture, as the display magnifies
constexpr int kHeight = 48;
constexpr int kPictureWidth = 16;
constexpr int kPictureHeight = 12;

std::uint64_t VersionOf(IDirect3DSurface8* surface) {
  return static_cast<const d3d8::Surface*>(surface)->Version();
}

std::vector<Vertex> Quad(float left, float top, float right, float bottom, float shift = 0) {
  return {At(left, top, shift, 0), At(right, top, 1 + shift, 0), At(right, bottom, 1 + shift, 1),
          At(left, bottom, shift, 1)};
}

// The helpers are public, so that a table of plain functions can use them.
class RepeatedFrames : public PathDiffTest {
 public:
  void SetUp() override {
    PathDiffTest::SetUp();
    Recreate(WindowedParams(kWidth, kHeight, true));
    depth_ = AutoDepth();  // while it is still bound: scenes bind others
  }

  IDirect3DDevice8* Device() const { return device_; }

  // Made again for each way of rendering: a render target, as the program's display reads.
  void MakeScene() {
    IDirect3DSurface8* back_buffer = nullptr;
    ASSERT_EQ(device_->GetRenderTarget(&back_buffer), S_OK);
    back_buffer_ = Keep(back_buffer);
    source_ = MakeTarget(kPictureWidth, kPictureHeight);
    WriteLevel(source_, 0, RandomPixels(kPictureWidth, kPictureHeight, 21));
    device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device_->SetVertexShader(kVertexFvf);
  }

  IDirect3DSurface8* BackBuffer() const { return back_buffer_; }
  IDirect3DTexture8* Source() const { return source_; }

  // The program's frame: a clear of colour and depth, the source drawn over the back buffer
  // (before_draw runs just before the draw, after the frame's own states), a present; what was
  // presented.
  Pixels Frame(const std::vector<Vertex>& quad = Quad(0, 0, kWidth, kHeight),
               const std::function<void()>& before_draw = {}, D3DCOLOR clear = 0xFF000000) {
    EXPECT_EQ(device_->SetRenderTarget(back_buffer_, depth_), S_OK);  // as the last frame left it
    EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clear, 1, 0), S_OK);
    device_->BeginScene();
    device_->SetTexture(0, source_);
    if (before_draw) before_draw();
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad.data(), sizeof(Vertex)), S_OK);
    device_->EndScene();
    return Presented();
  }

  Pixels Presented() {
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), S_OK);
    const seams::WindowFrame* frame = seams::LastHeadlessFrame(kTestWindow);
    if (frame == nullptr) return {};
    return {frame->width, frame->height, frame->pixels};
  }

  // Draws quad from picture into [left, right) x [top, bottom) of target, inside a scene.
  void DrawInto(IDirect3DSurface8* target, IDirect3DTexture8* picture,
                const std::vector<Vertex>& quad) {
    EXPECT_EQ(device_->SetRenderTarget(target, nullptr), S_OK);
    device_->SetTexture(0, picture);
    device_->BeginScene();
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad.data(), sizeof(Vertex)), S_OK);
    device_->EndScene();
  }

  IDirect3DTexture8* Picture(int width, int height, std::uint32_t seed) {
    return MakeTexture(RandomPixels(width, height, seed));
  }
  IDirect3DTexture8* Target(int width, int height) {
    return MakeTarget(static_cast<UINT>(width), static_cast<UINT>(height));
  }
  IDirect3DSurface8* Surface(IDirect3DTexture8* texture) { return Level0(texture); }

 private:
  IDirect3DSurface8* back_buffer_ = nullptr;
  IDirect3DSurface8* depth_ = nullptr;
  IDirect3DTexture8* source_ = nullptr;
};

// Frames at rest, one of them cleared to another colour that the draw covers all the same.
TEST_F(RepeatedFrames, AtRestKeepTheVersionAndThePixels) {
  struct Run {
    std::vector<std::uint64_t> versions;
    std::vector<DrawPath> paths;
  };
  std::vector<Run> runs;  // the fast paths' run, then the general path's
  const BothWays both = RenderBothWays([&] {
    MakeScene();
    Run& run = runs.emplace_back();
    Pixels last;
    for (D3DCOLOR clear : {0xFF000000u, 0xFF000000u, 0xFFFF00FFu, 0xFF000000u}) {
      last = Frame(Quad(0, 0, kWidth, kHeight), {}, clear);
      run.versions.push_back(VersionOf(BackBuffer()));
      run.paths.push_back(seams::LastDrawPath());
    }
    return last;
  });
  EXPECT_EQ(Difference(both.fast.pixels, both.general.pixels, "fast"), "");
  ASSERT_EQ(runs.size(), 2u);
  const Run& fast = runs[0];
  const Run& general = runs[1];
  EXPECT_EQ(fast.paths, (std::vector{DrawPath::kRectBlit, DrawPath::kRepeated, DrawPath::kRepeated,
                                     DrawPath::kRepeated}));
  EXPECT_EQ(fast.versions, std::vector<std::uint64_t>(4, fast.versions[0]))
      << "a frame at rest moved the version on";
  for (std::size_t i = 1; i < general.versions.size(); ++i) {
    EXPECT_NE(general.versions[i], general.versions[i - 1]) << "the general path draws every frame";
  }
}

// One change between two frames at rest, and the frame after it; each must draw.
struct Change {
  const char* name;
  Pixels (*frames)(RepeatedFrames&);
};

void PrintTo(const Change& change, std::ostream* out) { *out << change.name; }

class Changes : public RepeatedFrames, public ::testing::WithParamInterface<Change> {};

TEST_P(Changes, DrawAgainAndMatchTheGeneralPath) {
  const BothWays both = RenderBothWays([&] {
    MakeScene();
    Frame();
    Frame();  // now at rest
    return GetParam().frames(*this);
  });
  ASSERT_GT(both.fast.pixels.values.size(), 0u);
  EXPECT_EQ(Difference(both.fast.pixels, both.general.pixels, "fast"), "");
  EXPECT_NE(both.fast.path, DrawPath::kRepeated);
}

Pixels SourceStepped(RepeatedFrames& t) {  // a pass draws into the source, as a map step does
  t.DrawInto(t.Surface(t.Source()), t.Picture(4, 4, 22), Quad(3, 2, 9, 7));
  return t.Frame();
}

Pixels SourceWrittenThroughALock(RepeatedFrames& t) {
  D3DLOCKED_RECT locked{};
  EXPECT_EQ(t.Source()->LockRect(0, &locked, nullptr, 0), S_OK);
  static_cast<std::uint32_t*>(locked.pBits)[5] ^= 0x00FFFFFF;
  EXPECT_EQ(t.Source()->UnlockRect(0), S_OK);
  return t.Frame();
}

// Written between two frames drawn while the lock is still held.
Pixels SourceWrittenUnderAHeldLock(RepeatedFrames& t) {
  D3DLOCKED_RECT locked{};
  EXPECT_EQ(t.Source()->LockRect(0, &locked, nullptr, 0), S_OK);
  t.Frame();
  static_cast<std::uint32_t*>(locked.pBits)[7] ^= 0x00FFFFFF;
  Pixels shown = t.Frame();
  EXPECT_EQ(t.Source()->UnlockRect(0), S_OK);
  return shown;
}

Pixels OtherVertices(RepeatedFrames& t) {  // one texel further along u
  return t.Frame(Quad(0, 0, kWidth, kHeight, 1.0f / kPictureWidth));
}

Pixels AnotherSourceOfTheSamePixels(RepeatedFrames& t) {
  IDirect3DTexture8* twin = t.Picture(kPictureWidth, kPictureHeight, 21);
  return t.Frame(Quad(0, 0, kWidth, kHeight), [&] { t.Device()->SetTexture(0, twin); });
}

Pixels ColourFromTheDiffuse(RepeatedFrames& t) {
  return t.Frame(Quad(0, 0, kWidth, kHeight),
                 [&] { t.Device()->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE); });
}

Pixels ClampedAddressing(RepeatedFrames& t) {
  return t.Frame(Quad(0, 0, kWidth, kHeight),
                 [&] { t.Device()->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP); });
}

Pixels CulledTheOtherWay(RepeatedFrames& t) {  // the quad is not drawn at all then
  return t.Frame(Quad(0, 0, kWidth, kHeight),
                 [&] { t.Device()->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW); });
}

Pixels ASmallerViewport(RepeatedFrames& t) {
  const D3DVIEWPORT8 viewport = {4, 4, 40, 30, 0, 1};
  return t.Frame(Quad(0, 0, kWidth, kHeight),
                 [&] { EXPECT_EQ(t.Device()->SetViewport(&viewport), S_OK); });
}

Pixels APartialClearAfterTheWholeOne(RepeatedFrames& t) {
  return t.Frame(Quad(0, 0, kWidth, kHeight), [&] {
    const D3DRECT rect = {5, 6, 20, 9};
    EXPECT_EQ(t.Device()->Clear(1, &rect, D3DCLEAR_TARGET, 0xFF00FF00, 1, 0), S_OK);
  });
}

Pixels APartialDrawBefore(RepeatedFrames& t) {
  return t.Frame(Quad(0, 0, kWidth, kHeight), [&] {
    const std::vector<Vertex> small = Quad(10, 10, 20, 30);
    t.Device()->SetTexture(0, t.Picture(3, 3, 23));
    EXPECT_EQ(t.Device()->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, small.data(), sizeof(Vertex)),
              S_OK);
    t.Device()->SetTexture(0, t.Source());
  });
}

Pixels BackBufferWrittenThroughALock(RepeatedFrames& t) {
  D3DLOCKED_RECT locked{};
  EXPECT_EQ(t.BackBuffer()->LockRect(&locked, nullptr, 0), S_OK);
  static_cast<std::uint32_t*>(locked.pBits)[9] = 0xFFABCDEF;
  EXPECT_EQ(t.BackBuffer()->UnlockRect(), S_OK);
  // No clear this time, so that a skipped draw would leave the written pixel on show.
  t.Device()->BeginScene();
  const std::vector<Vertex> quad = Quad(0, 0, kWidth, kHeight);
  EXPECT_EQ(t.Device()->SetRenderTarget(t.BackBuffer(), nullptr), S_OK);
  t.Device()->SetTexture(0, t.Source());
  EXPECT_EQ(t.Device()->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad.data(), sizeof(Vertex)), S_OK);
  t.Device()->EndScene();
  return t.Presented();
}

// The same draw into a target of the same size that has never held it.
Pixels AnotherTarget(RepeatedFrames& t) {
  IDirect3DTexture8* other = t.Target(kWidth, kHeight);
  WriteLevel(other, 0, RandomPixels(kWidth, kHeight, 24));
  t.DrawInto(t.Surface(other), t.Source(), Quad(0, 0, kWidth, kHeight));
  return ReadSurface(t.Surface(other));
}

// Back to the back buffer after a covering draw into another target.
Pixels BackFromAnotherTarget(RepeatedFrames& t) {
  t.DrawInto(t.Surface(t.Target(kWidth, kHeight)), t.Source(), Quad(0, 0, kWidth, kHeight));
  return t.Frame();
}

INSTANTIATE_TEST_SUITE_P(
    BetweenTwoFrames, Changes,
    ::testing::Values(Change{"SourceStepped", SourceStepped},
                      Change{"SourceWrittenThroughALock", SourceWrittenThroughALock},
                      Change{"SourceWrittenUnderAHeldLock", SourceWrittenUnderAHeldLock},
                      Change{"OtherVertices", OtherVertices},
                      Change{"AnotherSourceOfTheSamePixels", AnotherSourceOfTheSamePixels},
                      Change{"ColourFromTheDiffuse", ColourFromTheDiffuse},
                      Change{"ClampedAddressing", ClampedAddressing},
                      Change{"CulledTheOtherWay", CulledTheOtherWay},
                      Change{"ASmallerViewport", ASmallerViewport},
                      Change{"APartialClearAfterTheWholeOne", APartialClearAfterTheWholeOne},
                      Change{"APartialDrawBefore", APartialDrawBefore},
                      Change{"BackBufferWrittenThroughALock", BackBufferWrittenThroughALock},
                      Change{"AnotherTarget", AnotherTarget},
                      Change{"BackFromAnotherTarget", BackFromAnotherTarget}),
    [](const ::testing::TestParamInfo<Change>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace quorvale::testing
