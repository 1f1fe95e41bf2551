// Surfaces' content versions: every way of writing pixels gives a surface a version it never had,
// reads leave it, a pending clear that lands keeps the clear's, and Present hands the back
// buffer's version on to where the frame goes. A writer that kept the version would let a stale
// picture stand on the screen.
#include <set>

#include "platform/common/presentation.h"
#include "platform/d3d8/objects/surface.h"
#include "platform/seams/device_seam.h"
#include "platform/seams/draw_path_seam.h"
#include "tests/platform/d3d8/d3d8_fixture.h"

namespace quorvale::testing {
namespace {

using seams::DrawPath;

constexpr int kSize = 16;

std::uint64_t VersionOf(IDirect3DSurface8* surface) {
  return static_cast<const d3d8::Surface*>(surface)->Version();
}

std::uint64_t StoredVersionOf(IDirect3DSurface8* surface) {
  return static_cast<const d3d8::Surface*>(surface)->StoredVersion();
}

// The helpers are public, so that a table of plain functions can use them.
class ContentVersions : public DeviceTest {
 public:
  void SetUp() override {
    DeviceTest::SetUp();
    target_texture_ = MakeTarget(kSize, kSize);
    WriteLevel(target_texture_, 0, RandomPixels(kSize, kSize, 3));
    target_ = Level0(target_texture_);
    picture_ = MakeTexture(RandomPixels(4, 4, 4));
    ASSERT_EQ(device_->SetRenderTarget(target_, nullptr), S_OK);
  }
  void TearDown() override {
    seams::UseGeneralPathOnly(false);
    DeviceTest::TearDown();
  }

  using DeviceTest::Draw;
  using DeviceTest::DrawColoured;
  IDirect3DDevice8* Device() const { return device_; }
  IDirect3DSurface8* Target() const { return target_; }
  IDirect3DTexture8* TargetTexture() const { return target_texture_; }

  // The picture drawn over [left, right) x [top, bottom) with u and v from 0 to 1 along x and y,
  // or along y and x when turned; u starts shift texels further.
  HRESULT DrawPicture(float left, float top, float right, float bottom, bool turned, int shift) {
    const float u = static_cast<float>(shift) / 4;
    std::vector<Vertex> quad = {At(left, top, u, 0), At(right, top, 1 + u, 0),
                                At(right, bottom, 1 + u, 1), At(left, bottom, u, 1)};
    if (turned) {
      for (Vertex& v : quad) std::swap(v.u, v.v);
    }
    return Draw(target_, picture_, D3DPT_TRIANGLEFAN, quad);
  }

 private:
  IDirect3DTexture8* target_texture_ = nullptr;
  IDirect3DSurface8* target_ = nullptr;
  IDirect3DTexture8* picture_ = nullptr;
};

// Each round writes something else, so that no round repeats the one before: a covering draw
// repeated onto what it wrote keeps the version (fast/covering_repeat_test.cpp).
struct Writer {
  const char* name;
  void (*write)(ContentVersions&, int round);
  DrawPath path = DrawPath::kNone;  // the path it must take, for a draw
};

void PrintTo(const Writer& writer, std::ostream* out) { *out << writer.name; }

class Writers : public ContentVersions, public ::testing::WithParamInterface<Writer> {};

TEST_P(Writers, GiveTheSurfaceAVersionItNeverHad) {
  std::set<std::uint64_t> seen = {VersionOf(Target())};
  for (int round = 0; round < 3; ++round) {
    GetParam().write(*this, round);
    const std::uint64_t version = VersionOf(Target());
    EXPECT_NE(version, 0u) << "round " << round;
    EXPECT_TRUE(seen.insert(version).second) << "round " << round << " kept an old version";
    if (GetParam().path != DrawPath::kNone) {
      EXPECT_EQ(seams::LastDrawPath(), GetParam().path) << "round " << round;
    }
  }
}

D3DCOLOR Colour(int round) { return 0xFF102030u + static_cast<D3DCOLOR>(round) * 0x010101u; }

void WholeClear(ContentVersions& t, int round) {  // deferred
  EXPECT_EQ(t.Device()->Clear(0, nullptr, D3DCLEAR_TARGET, Colour(round), 1, 0), S_OK);
}

void WholeClearWithTheGeneralPath(ContentVersions& t, int round) {  // written at once
  seams::UseGeneralPathOnly(true);
  WholeClear(t, round);
  seams::UseGeneralPathOnly(false);
}

void ClearOfRects(ContentVersions& t, int round) {
  const D3DRECT rects[] = {{1, 1, 3, 3}, {8, 0, 9, 16}};
  EXPECT_EQ(t.Device()->Clear(2, rects, D3DCLEAR_TARGET, Colour(round), 1, 0), S_OK);
}

void ClearOfAViewport(ContentVersions& t, int round) {
  const D3DVIEWPORT8 viewport = {2, 2, 5, 5, 0, 1};
  EXPECT_EQ(t.Device()->SetViewport(&viewport), S_OK);
  EXPECT_EQ(t.Device()->Clear(0, nullptr, D3DCLEAR_TARGET, Colour(round), 1, 0), S_OK);
}

void WholeClearWhileLocked(ContentVersions& t, int round) {  // seen after the unlock, a write too
  D3DLOCKED_RECT locked{};
  EXPECT_EQ(t.Target()->LockRect(&locked, nullptr, 0), S_OK);
  WholeClear(t, round);
  EXPECT_EQ(t.Target()->UnlockRect(), S_OK);
}

void SurfaceLockedReadOnly(ContentVersions& t, int) {  // a pointer could still have written
  D3DLOCKED_RECT locked{};
  EXPECT_EQ(t.Target()->LockRect(&locked, nullptr, D3DLOCK_READONLY), S_OK);
  EXPECT_EQ(t.Target()->UnlockRect(), S_OK);
}

void TextureLocked(ContentVersions& t, int round) {
  WriteLevel(t.TargetTexture(), 0,
             RandomPixels(kSize, kSize, 5 + static_cast<std::uint32_t>(round)));
}

void RectFill(ContentVersions& t, int round) {
  const DWORD colour = Colour(round);
  EXPECT_EQ(t.DrawColoured(t.Target(), D3DPT_TRIANGLEFAN,
                           {{0, 0, 0, 1, colour, 0, 0},
                            {16, 0, 0, 1, colour, 0, 0},
                            {16, 16, 0, 1, colour, 0, 0},
                            {0, 16, 0, 1, colour, 0, 0}}),
            S_OK);
}

void RectBlitOfPart(ContentVersions& t, int round) {
  EXPECT_EQ(t.DrawPicture(2, 3, 10, 11, false, round), S_OK);
}
void RectBlitOfTheWhole(ContentVersions& t, int round) {
  EXPECT_EQ(t.DrawPicture(0, 0, 16, 16, false, round), S_OK);
}
void RectRows(ContentVersions& t, int round) {
  EXPECT_EQ(t.DrawPicture(0, 0, 16, 16, true, round), S_OK);
}

void SteppedTriangles(ContentVersions& t, int round) {
  const auto u = static_cast<float>(round) / 4;
  EXPECT_EQ(t.Draw(t.Target(), nullptr, D3DPT_TRIANGLELIST,
                   {At(0, 0, u, 0), At(12, 0, u + 1, 0), At(0, 12, u, 1)}),
            S_OK);
}

void GeneralPath(ContentVersions& t, int round) {
  seams::UseGeneralPathOnly(true);
  RectBlitOfTheWhole(t, round);
  seams::UseGeneralPathOnly(false);
}

INSTANTIATE_TEST_SUITE_P(
    EveryWayOfWriting, Writers,
    ::testing::Values(Writer{"WholeClear", WholeClear},
                      Writer{"WholeClearWithTheGeneralPath", WholeClearWithTheGeneralPath},
                      Writer{"ClearOfRects", ClearOfRects},
                      Writer{"ClearOfAViewport", ClearOfAViewport},
                      Writer{"WholeClearWhileLocked", WholeClearWhileLocked},
                      Writer{"SurfaceLockedReadOnly", SurfaceLockedReadOnly},
                      Writer{"TextureLocked", TextureLocked},
                      Writer{"RectFill", RectFill, DrawPath::kRectFill},
                      Writer{"RectBlitOfPart", RectBlitOfPart, DrawPath::kRectBlit},
                      Writer{"RectBlitOfTheWhole", RectBlitOfTheWhole, DrawPath::kRectBlit},
                      Writer{"RectRows", RectRows, DrawPath::kRectRows},
                      Writer{"SteppedTriangles", SteppedTriangles, DrawPath::kTriangles},
                      Writer{"GeneralPath", GeneralPath, DrawPath::kGeneral}),
    [](const ::testing::TestParamInfo<Writer>& w) { return std::string(w.param.name); });

// A pending clear is a new content at once; when a read writes it, the content is the same.
TEST_F(ContentVersions, APendingClearThatLandsKeepsTheClearsVersion) {
  ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF102030, 1, 0), S_OK);
  const std::uint64_t cleared = VersionOf(Target());
  EXPECT_NE(StoredVersionOf(Target()), cleared) << "the stored pixels are not the cleared ones yet";
  IDirect3DTexture8* other = MakeTarget(kSize, kSize);
  ASSERT_EQ(Draw(Level0(other), TargetTexture(), D3DPT_TRIANGLEFAN,
                 {At(0, 0, 0, 0), At(16, 0, 1, 0), At(16, 16, 1, 1), At(0, 16, 0, 1)}),
            S_OK);  // samples the target: the clear is written
  EXPECT_EQ(VersionOf(Target()), cleared);
  EXPECT_EQ(StoredVersionOf(Target()), cleared);
}

TEST_F(ContentVersions, AreNoneWhileLocked) {
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(Target()->LockRect(&locked, nullptr, 0), S_OK);
  EXPECT_EQ(VersionOf(Target()), 0u);
  ASSERT_EQ(Target()->UnlockRect(), S_OK);
  EXPECT_NE(VersionOf(Target()), 0u);
}

// What Present hands on, recorded as a window's presentation target would see it.
class VersionRecorder : public platform::PresentationTarget {
 public:
  bool Show(const platform::FrameView& frame) override {
    versions.push_back(frame.version);
    return true;
  }
  std::vector<std::uint64_t> versions;
};

class PresentedVersions : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    platform::AttachPresentationTarget(kTestWindow, &recorder_);
    // Not held, so that a reset may go ahead: the device keeps it until then.
    ASSERT_EQ(device_->GetRenderTarget(&back_buffer_), S_OK);
    back_buffer_->Release();
  }
  void TearDown() override {
    platform::DetachPresentationTarget(kTestWindow);
    DeviceTest::TearDown();
  }
  void Present() { ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), S_OK); }

  VersionRecorder recorder_;
  IDirect3DSurface8* back_buffer_ = nullptr;  // until a reset
};

// Reads, a present among them, leave the version; a write between two presents changes it.
TEST_F(PresentedVersions, AreTheBackBuffersAndMoveOnOnlyWithAWrite) {
  ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF102030, 1, 0), S_OK);
  Present();
  Present();
  const D3DRECT corner = {0, 0, 1, 1};
  ASSERT_EQ(device_->Clear(1, &corner, D3DCLEAR_TARGET, 0xFFFFFFFF, 1, 0), S_OK);
  Present();
  ASSERT_EQ(recorder_.versions.size(), 3u);
  EXPECT_NE(recorder_.versions[0], 0u);
  EXPECT_EQ(recorder_.versions[0], recorder_.versions[1]);
  EXPECT_NE(recorder_.versions[1], recorder_.versions[2]);
  EXPECT_EQ(recorder_.versions[2], VersionOf(back_buffer_));
}

// A back buffer still locked may change under its pointer: its frames are compared instead.
TEST_F(PresentedVersions, AreUnknownWhileTheBackBufferIsLocked) {
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(back_buffer_->LockRect(&locked, nullptr, 0), S_OK);
  Present();
  ASSERT_EQ(back_buffer_->UnlockRect(), S_OK);
  ASSERT_EQ(recorder_.versions.size(), 1u);
  EXPECT_EQ(recorder_.versions[0], 0u);
}

// A reset, after a loss or not, makes a back buffer whose version no frame had before.
TEST_F(PresentedVersions, AfterAResetAreNew) {
  Present();
  seams::InjectDeviceLoss(device_, 0);
  EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  ASSERT_EQ(device_->Reset(&params_), S_OK);
  Present();
  ASSERT_EQ(device_->Reset(&params_), S_OK);
  Present();
  const std::set<std::uint64_t> distinct(recorder_.versions.begin(), recorder_.versions.end());
  EXPECT_EQ(recorder_.versions.size(), 3u);
  EXPECT_EQ(distinct.size(), recorder_.versions.size());
}

}  // namespace
}  // namespace quorvale::testing
