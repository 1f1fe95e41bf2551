// Present lends the back buffer instead of copying it. Whatever is written to the back buffer
// afterwards, the frame a target keeps stays the frame presented, and the back buffer holds what
// the write made of that frame; frames drawn over everything take turns in two buffers, so the
// lending costs neither a copy nor an allocation a frame.
#include <algorithm>
#include <set>

#include "platform/common/presentation.h"
#include "platform/seams/draw_path_seam.h"
#include "platform/seams/presentation_seam.h"
#include "tests/platform/d3d8/d3d8_fixture.h"

namespace quorvale::testing {
namespace {

constexpr int kSize = 64;

std::vector<Vertex> WholeQuad() {
  return {At(0, 0, 0, 0), At(kSize, 0, 1, 0), At(kSize, kSize, 1, 1), At(0, kSize, 0, 1)};
}

Pixels Kept() {
  const seams::WindowFrame* frame = seams::LastHeadlessFrame(kTestWindow);
  if (frame == nullptr) return {};
  return {frame->width, frame->height, frame->pixels};
}

Pixels WithRect(Pixels pixels, const D3DRECT& rect, std::uint32_t colour) {
  for (LONG y = rect.y1; y < rect.y2; ++y) {
    for (LONG x = rect.x1; x < rect.x2; ++x) {
      pixels.values[static_cast<std::size_t>(y) * kSize + x] = colour;
    }
  }
  return pixels;
}

// The helpers are public, so that a table of plain functions can use them.
class LentFrames : public DeviceTest {
 public:
  void SetUp() override {
    DeviceTest::SetUp();
    seams::ForgetHeadlessFrames();
    ASSERT_EQ(device_->GetRenderTarget(&back_buffer_), S_OK);
    Keep(back_buffer_);
    ASSERT_EQ(DrawOver(presented_), S_OK);
    ASSERT_EQ(Present(), S_OK);
  }
  void TearDown() override {
    seams::UseGeneralPathOnly(false);
    seams::ForgetHeadlessFrames();
    DeviceTest::TearDown();
  }

  HRESULT Present() { return device_->Present(nullptr, nullptr, nullptr, nullptr); }
  // The picture drawn over the whole back buffer, texel for pixel.
  HRESULT DrawOver(const Pixels& picture) {
    return Draw(back_buffer_, MakeTexture(picture), D3DPT_TRIANGLEFAN, WholeQuad());
  }
  // Its top half only.
  HRESULT DrawOverTopHalf(const Pixels& picture) {
    const std::vector<Vertex> half = {At(0, 0, 0, 0), At(kSize, 0, 1, 0),
                                      At(kSize, kSize / 2, 1, 0.5f), At(0, kSize / 2, 0, 0.5f)};
    return Draw(back_buffer_, MakeTexture(picture), D3DPT_TRIANGLEFAN, half);
  }
  HRESULT Clear(DWORD count, const D3DRECT* rects, D3DCOLOR colour) {
    return device_->Clear(count, rects, D3DCLEAR_TARGET, colour, 1, 0);
  }
  IDirect3DSurface8* BackBuffer() const { return back_buffer_; }

  const Pixels presented_ = RandomOpaquePixels(kSize, kSize, 1);
  const Pixels next_ = RandomOpaquePixels(kSize, kSize, 2);

 private:
  IDirect3DSurface8* back_buffer_ = nullptr;
};

struct WriteAfterPresent {
  const char* name;
  void (*write)(LentFrames&);
  // What the back buffer holds afterwards, made from the frame presented.
  Pixels (*expected)(const LentFrames&, const Pixels& presented);
};

void PrintTo(const WriteAfterPresent& write, std::ostream* out) { *out << write.name; }

class WritesAfterPresent : public LentFrames,
                           public ::testing::WithParamInterface<WriteAfterPresent> {};

TEST_P(WritesAfterPresent, LeaveTheKeptFrameAsPresented) {
  GetParam().write(*this);
  EXPECT_EQ(
      Difference(ReadSurface(BackBuffer()), GetParam().expected(*this, presented_), "back-buffer"),
      "");
  EXPECT_EQ(Difference(Kept(), presented_, "kept"), "");
}

Pixels Next(const LentFrames& t, const Pixels&) { return t.next_; }

constexpr D3DRECT kCorner = {3, 5, 20, 9};
constexpr D3DCOLOR kRed = 0xFFFF0000u;

const WriteAfterPresent kWrites[] = {
    {"ADrawOverEverything", [](LentFrames& t) { EXPECT_EQ(t.DrawOver(t.next_), S_OK); }, Next},
    {"AClearThenADrawOverEverything",  // as the program's frame
     [](LentFrames& t) {
       EXPECT_EQ(t.Clear(0, nullptr, kRed), S_OK);
       EXPECT_EQ(t.DrawOver(t.next_), S_OK);
     },
     Next},
    {"TheGeneralPathOverEverything",
     [](LentFrames& t) {
       seams::UseGeneralPathOnly(true);
       EXPECT_EQ(t.DrawOver(t.next_), S_OK);
     },
     Next},
    {"AWholeClear", [](LentFrames& t) { EXPECT_EQ(t.Clear(0, nullptr, kRed), S_OK); },
     [](const LentFrames&, const Pixels&) { return Filled(kSize, kSize, kRed); }},
    {"AClearOfARect", [](LentFrames& t) { EXPECT_EQ(t.Clear(1, &kCorner, kRed), S_OK); },
     [](const LentFrames&, const Pixels& presented) { return WithRect(presented, kCorner, kRed); }},
    {"ADrawOverPartOfIt", [](LentFrames& t) { EXPECT_EQ(t.DrawOverTopHalf(t.next_), S_OK); },
     [](const LentFrames& t, const Pixels& presented) {
       Pixels expected = presented;
       std::copy_n(t.next_.values.begin(), kSize * kSize / 2, expected.values.begin());
       return expected;
     }},
    {"AWriteThroughALock",
     [](LentFrames& t) {
       D3DLOCKED_RECT locked{};
       ASSERT_EQ(t.BackBuffer()->LockRect(&locked, nullptr, 0), S_OK);
       static_cast<std::uint32_t*>(locked.pBits)[kSize + 1] = kRed;
       ASSERT_EQ(t.BackBuffer()->UnlockRect(), S_OK);
     },
     [](const LentFrames&, const Pixels& presented) {
       return WithRect(presented, D3DRECT{1, 1, 2, 2}, kRed);
     }},
};

INSTANTIATE_TEST_SUITE_P(Writes, WritesAfterPresent, ::testing::ValuesIn(kWrites),
                         [](const ::testing::TestParamInfo<WriteAfterPresent>& w) {
                           return std::string(w.param.name);
                         });

// What Present hands on, kept as a window's target keeps it: the last frame only.
class LentFrameRecorder : public platform::PresentationTarget {
 public:
  bool Show(const platform::FrameView& frame) override {
    last = frame;
    buffers.insert(frame.pixels);
    return true;
  }
  platform::FrameView last{};
  std::set<const std::uint32_t*> buffers;
};

class LentFramesOnATarget : public LentFrames {
 protected:
  void SetUp() override {
    LentFrames::SetUp();
    platform::AttachPresentationTarget(kTestWindow, &recorder_);
  }
  void TearDown() override {
    platform::DetachPresentationTarget(kTestWindow);
    recorder_.last = {};
    LentFrames::TearDown();
  }

  LentFrameRecorder recorder_;
};

TEST_F(LentFramesOnATarget, TakeTurnsInTwoBuffers) {
  for (int frame = 0; frame < 6; ++frame) {
    ASSERT_EQ(Clear(0, nullptr, kRed), S_OK);
    ASSERT_EQ(DrawOver(frame % 2 == 0 ? next_ : presented_), S_OK);
    ASSERT_EQ(Present(), S_OK);
    EXPECT_NE(recorder_.last.owner, nullptr) << "frame " << frame;
  }
  EXPECT_EQ(recorder_.buffers.size(), 2u);
  EXPECT_EQ(Difference({kSize, kSize,
                        std::vector<std::uint32_t>(recorder_.last.pixels,
                                                   recorder_.last.pixels + kSize * kSize)},
                       presented_, "last"),
            "");
}

// A repeated present lends the same pixels again, under the same version.
TEST_F(LentFramesOnATarget, RepeatedLendTheSamePixels) {
  ASSERT_EQ(Present(), S_OK);
  const platform::FrameView first = recorder_.last;
  ASSERT_EQ(Present(), S_OK);
  EXPECT_EQ(recorder_.last.pixels, first.pixels);
  EXPECT_EQ(recorder_.last.version, first.version);
  EXPECT_NE(first.version, 0u);
}

// What a lock's pointer writes is not seen by the surface, so a locked back buffer is not lent:
// the target gets pixels for the call only, and a headless window keeps a copy.
TEST_F(LentFrames, WhileLockedAreCopiedNotLent) {
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(BackBuffer()->LockRect(&locked, nullptr, 0), S_OK);
  auto* pixels = static_cast<std::uint32_t*>(locked.pBits);
  pixels[0] = kRed;
  LentFrameRecorder recorder;
  platform::AttachPresentationTarget(kTestWindow, &recorder);
  EXPECT_EQ(Present(), S_OK);
  platform::DetachPresentationTarget(kTestWindow);
  EXPECT_EQ(recorder.last.owner, nullptr);
  EXPECT_EQ(Present(), S_OK);  // headless
  pixels[1] = kRed;
  ASSERT_EQ(BackBuffer()->UnlockRect(), S_OK);
  EXPECT_EQ(Difference(Kept(), WithRect(presented_, D3DRECT{0, 0, 1, 1}, kRed), "kept"), "");
}

// A device released while its frame is kept: the frame outlives it.
TEST_F(LentFrames, OutliveTheirDevice) {
  Recreate(WindowedParams(8, 8));
  EXPECT_EQ(Difference(Kept(), presented_, "kept"), "");
}

}  // namespace
}  // namespace quorvale::testing
