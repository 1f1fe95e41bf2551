// The device's frames on a window's surface, through the presentation registry.
#include <SDL.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <vector>

#include "platform/common/presentation.h"
#include "platform/seams/presentation_seam.h"
#include "platform/seams/window_seam.h"
#include "tests/platform/win32/window_test_fixture.h"

namespace quorvale::win32_test {
namespace {

constexpr std::uint32_t kBlack = 0x000000;

// A frame whose every pixel differs from its neighbours and from black, with spare pixels at
// the end of each row that must not be shown.
struct TestFrame {
  int width;
  int height;
  int pitch;
  std::vector<std::uint32_t> pixels;

  TestFrame(int w, int h, int spare) : width(w), height(h), pitch(w + spare) {
    pixels.assign(static_cast<std::size_t>(pitch) * h, 0xDEADBE);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x)
        At(x, y) = 0x010101u + static_cast<std::uint32_t>(x * 613 + y * 7919) % 0xFFFFFE;
    }
  }
  std::uint32_t& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * pitch + x]; }
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * pitch + x]; }
  platform::FrameView View() const { return {pixels.data(), width, height, pitch}; }
};

class Presenting : public WindowLayerTest {
 protected:
  void SetUp() override {
    WindowLayerTest::SetUp();
    RegisterTestClass();
    RECT rect{0, 0, 64, 48};
    AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE);
    hwnd_ = MakeWindow(rect.right - rect.left, rect.bottom - rect.top, WS_OVERLAPPEDWINDOW);
    ASSERT_NE(hwnd_, nullptr);
  }

  seams::WindowFrame Shown() const {
    const auto pixels = seams::ReadWindowFrame(hwnd_);
    EXPECT_TRUE(pixels.has_value());
    return pixels.value_or(seams::WindowFrame{});
  }

  // Paints the surface behind the layer's back, as leftovers on a fresh surface could look.
  void Scribble() const {
    SDL_Surface* surface = SDL_GetWindowSurface(SdlWindowOf(hwnd_));
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 200, 100, 50));
  }

  static void ExpectFrameAt(const seams::WindowFrame& shown, const TestFrame& frame, int width,
                            int height) {
    int wrong = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if ((shown.pixels[static_cast<std::size_t>(y) * shown.width + x] & 0xFFFFFF) !=
            frame.At(x, y))
          ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0);
  }

  static int CountNot(const seams::WindowFrame& shown, std::uint32_t colour) {
    int count = 0;
    for (std::uint32_t pixel : shown.pixels) count += (pixel & 0xFFFFFF) != colour ? 1 : 0;
    return count;
  }

  HWND hwnd_ = nullptr;
};

TEST_F(Presenting, ShowingTheWindowPaintsItBlackBeforeTheFirstFrame) {
  Scribble();
  ShowWindow(hwnd_, SW_SHOW);
  UpdateWindow(hwnd_);
  const seams::WindowFrame shown = Shown();
  EXPECT_EQ(shown.width, 64);
  EXPECT_EQ(shown.height, 48);
  EXPECT_EQ(CountNot(shown, kBlack), 0);
}

TEST_F(Presenting, AFrameReadsBackPixelForPixel) {
  ShowWindow(hwnd_, SW_SHOW);
  const TestFrame frame(64, 48, 5);
  EXPECT_TRUE(platform::PresentFrame(hwnd_, frame.View()));
  ExpectFrameAt(Shown(), frame, 64, 48);
}

TEST_F(Presenting, AHiddenWindowTakesTheFrameWithoutDrawing) {
  Scribble();
  const TestFrame frame(64, 48, 0);
  EXPECT_TRUE(platform::PresentFrame(hwnd_, frame.View()));
  EXPECT_EQ(CountNot(Shown(), 0xC86432), 0);  // still the scribble
}

TEST_F(Presenting, APaintAfterAFrameKeepsTheFrame) {
  ShowWindow(hwnd_, SW_SHOW);
  const TestFrame frame(64, 48, 0);
  ASSERT_TRUE(platform::PresentFrame(hwnd_, frame.View()));
  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.windowID = SDL_GetWindowID(SdlWindowOf(hwnd_));
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  SDL_PushEvent(&exposed);
  DispatchAll();
  ASSERT_FALSE(Recorded().messages.empty());
  EXPECT_EQ(Recorded().messages.back().message, static_cast<UINT>(WM_PAINT));
  ExpectFrameAt(Shown(), frame, 64, 48);
}

// SDL makes a new surface after a resize; a target that kept the old one would write to freed
// memory (which the sanitizer run catches) or to nothing.
TEST_F(Presenting, AResizedWindowShowsOnItsNewSurface) {
  ShowWindow(hwnd_, SW_SHOW);
  const TestFrame before(64, 48, 0);
  ASSERT_TRUE(platform::PresentFrame(hwnd_, before.View()));
  SDL_SetWindowSize(SdlWindowOf(hwnd_), 80, 60);
  DispatchAll();
  const TestFrame after(70, 40, 3);
  EXPECT_TRUE(platform::PresentFrame(hwnd_, after.View()));
  const seams::WindowFrame shown = Shown();
  EXPECT_EQ(shown.width, 80);
  EXPECT_EQ(shown.height, 60);
  ExpectFrameAt(shown, after, 70, 40);
  // By design the frame sits unscaled at the top left, on black.
  int outside_not_black = 0;
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 80; ++x) {
      if ((x >= 70 || y >= 40) &&
          (shown.pixels[static_cast<std::size_t>(y) * 80 + x] & 0xFFFFFF) != kBlack)
        ++outside_not_black;
    }
  }
  EXPECT_EQ(outside_not_black, 0);
}

// The same picture again does not go to the screen; a new surface, a paint and a new picture do.
TEST_F(Presenting, TheSamePictureAgainIsNotDrawnAgain) {
  ShowWindow(hwnd_, SW_SHOW);
  const TestFrame frame(64, 48, 2);
  ASSERT_TRUE(platform::PresentFrame(hwnd_, frame.View()));
  Scribble();  // stands for whatever the screen would show if the frame were not drawn
  ASSERT_TRUE(platform::PresentFrame(hwnd_, frame.View()));
  EXPECT_EQ(CountNot(Shown(), 0xC86432), 0) << "the same picture was drawn again";
  SendMessageA(hwnd_, WM_PAINT, 0, 0);
  ExpectFrameAt(Shown(), frame, 64, 48);  // a paint puts it back
  Scribble();
  TestFrame changed(64, 48, 2);
  changed.At(63, 47) ^= 0x010000;
  ASSERT_TRUE(platform::PresentFrame(hwnd_, changed.View()));
  ExpectFrameAt(Shown(), changed, 64, 48);  // one pixel changed is a new picture
}

// The device numbers its frames' contents: a frame of the version on the screen is skipped
// without a look at its pixels; one of another version, or of none, is compared with what is
// shown, and drawn when it differs.
struct VersionedFrame {
  const char* name;
  std::uint64_t version;  // the first frame's is 7
  bool changed;           // a pixel differs from the first frame
  bool drawn;
};

void PrintTo(const VersionedFrame& frame, std::ostream* out) { *out << frame.name; }

class VersionedFrames : public Presenting, public ::testing::WithParamInterface<VersionedFrame> {};

TEST_P(VersionedFrames, AreDrawnOnlyWhenTheirPixelsMayDiffer) {
  ShowWindow(hwnd_, SW_SHOW);
  const TestFrame first(64, 48, 1);
  platform::FrameView view = first.View();
  view.version = 7;
  ASSERT_TRUE(platform::PresentFrame(hwnd_, view));
  Scribble();  // stands for whatever the screen would show if the frame were not drawn
  TestFrame next(64, 48, 1);
  if (GetParam().changed) next.At(10, 20) ^= 0x000100;
  view = next.View();
  view.version = GetParam().version;
  ASSERT_TRUE(platform::PresentFrame(hwnd_, view));
  if (GetParam().drawn) {
    ExpectFrameAt(Shown(), next, 64, 48);
  } else {
    EXPECT_EQ(CountNot(Shown(), 0xC86432), 0) << "drawn again";
  }
}

INSTANTIATE_TEST_SUITE_P(
    ByVersion, VersionedFrames,
    ::testing::Values(VersionedFrame{"TheVersionShownIsTrusted", 7, true, false},
                      VersionedFrame{"AnotherVersionOfTheSamePixels", 8, false, false},
                      VersionedFrame{"AnotherVersionOfOtherPixels", 8, true, true},
                      VersionedFrame{"NoVersionAndTheSamePixels", 0, false, false},
                      VersionedFrame{"NoVersionAndOtherPixels", 0, true, true}),
    [](const ::testing::TestParamInfo<VersionedFrame>& f) { return std::string(f.param.name); });

TEST_F(Presenting, AFrameLargerThanTheWindowIsCutToIt) {
  ShowWindow(hwnd_, SW_SHOW);
  const TestFrame frame(100, 90, 0);
  EXPECT_TRUE(platform::PresentFrame(hwnd_, frame.View()));
  ExpectFrameAt(Shown(), frame, 64, 48);
}

TEST_F(Presenting, ADestroyedWindowNoLongerHasATarget) {
  ASSERT_TRUE(DestroyWindow(hwnd_));
  const TestFrame frame(8, 8, 0);
  EXPECT_TRUE(platform::PresentFrame(hwnd_, frame.View()));
  const seams::WindowFrame* kept = seams::LastHeadlessFrame(hwnd_);
  ASSERT_NE(kept, nullptr);  // went to the headless sink, not to a dangling target
  EXPECT_EQ(kept->width, 8);
  seams::ForgetHeadlessFrames();
  EXPECT_FALSE(seams::ReadWindowFrame(hwnd_).has_value());
}

}  // namespace
}  // namespace quorvale::win32_test
