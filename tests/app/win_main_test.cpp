// The whole program headlessly: WinMain on SDL's offscreen video driver with a fake clock, from
// the first frame to the close request, reading back what the window shows.
#include <gtest/gtest.h>
#include <windows.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "gfx/globals.h"
#include "platform/seams/clock_seam.h"
#include "platform/seams/device_seam.h"
#include "platform/seams/failure_seam.h"
#include "platform/seams/objects_seam.h"
#include "platform/seams/pacer_seam.h"
#include "platform/seams/window_seam.h"
#include "tests/support/device_fixture.h"
#include "tests/support/map_facts.h"

namespace quorvale::testing {
namespace {

constexpr DWORD kFirstFrameTime = 50'000;
constexpr DWORD kFrameSpacingMs = 1000;  // the fourth frame after the seed steps

class WinMainTest : public ProgramTest {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);  // asked for by name, so an invisible window is fine
    ProgramTest::SetUp();
  }
  void TearDown() override {
    seams::ResetWindowLayer();
    ProgramTest::TearDown();
  }

  // Runs WinMain; at the start of rendering frame k (k = 0 seeds), first calls the action planned
  // for k, if any. Rendering frame k reads the clock once, at kFirstFrameTime + k seconds.
  int RunProgram(std::map<int, std::function<void()>> plan) {
    int frame = 0;
    seams::SetClock([&] {
      if (const auto action = plan.find(frame); action != plan.end()) action->second();
      return kFirstFrameTime + static_cast<DWORD>(frame++) * kFrameSpacingMs;
    });
    char noCommandLine[] = "";
    return WinMain(GetModuleHandleA(NULL), NULL, noCommandLine, SW_SHOW);
  }

  // What the window shows now, alpha forced opaque; empty if it cannot be read.
  static Pixels Shown() {
    const auto pixels = seams::ReadWindowFrame(g_PresentParams.hDeviceWindow);
    if (!pixels) return {};
    return OpaqueRgb(Pixels{pixels->width, pixels->height, pixels->pixels});
  }

  static void RequestClose() { PostMessageA(g_PresentParams.hDeviceWindow, WM_CLOSE, 0, 0); }

  const Pixels seed_ = RandomOpaquePixels(kWindowMapSize, kWindowMapSize, 21);
  Pixels seedShown_ = OpaqueRgb(Magnify(seed_, 4));
  Pixels stepShown_ = OpaqueRgb(Magnify(CatMapStep(seed_), 4));
};

TEST_F(WinMainTest, ShowsTheSeedThenTheFirstStepAndEndsCleanlyOnTheCloseRequest) {
  WriteBmp24("cat.bmp", seed_);
  Pixels afterSeed, beforeStep, afterStep;
  const int result = RunProgram({
      {1, [&] { afterSeed = Shown(); }},
      {4, [&] { beforeStep = Shown(); }},  // frames 1 to 3 are at most 3000 ms past the seed
      {5, [&] { afterStep = Shown(); }},
      {6, RequestClose},
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Difference(afterSeed, seedShown_, "seed"), "");
  EXPECT_EQ(Difference(beforeStep, seedShown_, "before-step"), "");
  EXPECT_EQ(Difference(afterStep, stepShown_, "step"), "");
  EXPECT_EQ(seams::LiveObjectCount(), 0);
}

TEST_F(WinMainTest, ALostDeviceComesBackAndStartsOverFromTheSeed) {
  WriteBmp24("cat.bmp", seed_);
  Pixels beforeLoss, afterRecovery;
  const int result = RunProgram({
      {5, [&] { beforeLoss = Shown(); }},
      {6, [] { seams::InjectDeviceLoss(g_pDevice, 2); }},  // this frame's present fails
      {8, [&] { afterRecovery = Shown(); }},
      {9, RequestClose},
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Difference(beforeLoss, stepShown_, "before-loss"), "");
  EXPECT_EQ(Difference(afterRecovery, seedShown_, "reseeded"), "");
  EXPECT_EQ(seams::LiveObjectCount(), 0);
}

TEST_F(WinMainTest, AMissingPictureEndsTheStartWithOneLineAndCodeOne) {
  ::testing::internal::CaptureStderr();
  const int result = RunProgram({});
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(result, 1);
  EXPECT_EQ(said, "cat.bmp: no such file in " + folder_.string() + "\n");
  EXPECT_EQ(seams::LiveObjectCount(), 0);
}

// A start that fails after the picture has loaded blames the render targets, not the picture.
struct LateFailure {
  const char* name;
  const char* operation;
  int nth;
};

class WinMainLateFailure : public WinMainTest, public ::testing::WithParamInterface<LateFailure> {};

TEST_P(WinMainLateFailure, EndsTheStartWithALineThatNamesTheRenderTargets) {
  WriteBmp24("cat.bmp", seed_);
  seams::FailCall(GetParam().operation, GetParam().nth, E_OUTOFMEMORY);
  ::testing::internal::CaptureStderr();
  const int result = RunProgram({});
  const std::string said = ::testing::internal::GetCapturedStderr();
  seams::ClearFailures();
  EXPECT_EQ(result, 1);
  EXPECT_EQ(said.rfind("cannot create the render targets: ", 0), 0u) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_EQ(seams::LiveObjectCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    EachCall, WinMainLateFailure,
    ::testing::Values(LateFailure{"BackBuffer", "IDirect3DDevice8::GetRenderTarget", 1},
                      LateFailure{"SecondTarget", "IDirect3DDevice8::CreateTexture", 3},
                      LateFailure{"SecondSurface", "IDirect3DTexture8::GetSurfaceLevel", 2}),
    [](const auto& test) { return std::string(test.param.name); });

// The line names a folder that exists, whatever the length of its name: no fixed buffer cuts it.
TEST_F(WinMainTest, AMissingPictureInAFolderWithAVeryLongNameNamesTheWholeFolder) {
  const std::filesystem::path deep = folder_ / std::string(200, 'd') / std::string(200, 'e');
  std::filesystem::create_directories(deep);
  std::filesystem::current_path(deep);
  ::testing::internal::CaptureStderr();
  const int result = RunProgram({});
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(result, 1);
  EXPECT_EQ(said, "cat.bmp: no such file in " + deep.string() + "\n");
}

TEST_F(WinMainTest, APictureLinkToNothingSaysWhereItPoints) {
  std::filesystem::create_symlink("pictures/lost.bmp", "cat.bmp");
  ::testing::internal::CaptureStderr();
  const int result = RunProgram({});
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(result, 1);
  EXPECT_EQ(said, "cat.bmp: points to a missing file (pictures/lost.bmp)\n");
  EXPECT_EQ(seams::LiveObjectCount(), 0);
}

// The loop renders whenever no message waits, so the swap chain it asks for must hold it to the
// display: frames come exactly one refresh apart (the offscreen driver reports no rate: 60 Hz).
// The pacer's clock moves only when it sleeps, so the gaps are the pacing and nothing else.
TEST_F(WinMainTest, TheSwapChainWaitsForTheDisplaySoFramesComeOneRefreshApart) {
  using std::chrono::nanoseconds;
  constexpr int kFrames = 8;
  WriteBmp24("cat.bmp", seed_);
  nanoseconds pacer_now{1'000'000'000};
  seams::SetPacerClock({[&] { return pacer_now; },
                        [&](nanoseconds until) { pacer_now = std::max(pacer_now, until); }});
  D3DPRESENT_PARAMETERS asked{};
  std::vector<nanoseconds> frame_starts;
  std::map<int, std::function<void()>> plan{{kFrames, RequestClose}};
  for (int frame = 1; frame < kFrames; ++frame) {
    plan[frame] = [&] {
      asked = g_PresentParams;
      frame_starts.push_back(pacer_now);
    };
  }
  const int result = RunProgram(plan);
  seams::SetPacerClock({});
  EXPECT_EQ(result, 0);
  EXPECT_EQ(asked.SwapEffect, D3DSWAPEFFECT_COPY_VSYNC);
  EXPECT_EQ(asked.Windowed, TRUE);
  EXPECT_EQ(asked.BackBufferCount, 1u);
  EXPECT_EQ(asked.MultiSampleType, D3DMULTISAMPLE_NONE);
  EXPECT_EQ(asked.FullScreen_PresentationInterval, 0u);
  ASSERT_EQ(frame_starts.size(), static_cast<std::size_t>(kFrames - 1));
  // Refresh n of the schedule is n / 60 s after the first present, in whole nanoseconds.
  for (std::size_t n = 1; n < frame_starts.size(); ++n) {
    const nanoseconds refresh_n(static_cast<std::int64_t>(n) * 1'000'000'000 / 60);
    EXPECT_EQ(frame_starts[n] - frame_starts[0], refresh_n) << "frame " << n + 1;
  }
}

// Started without a console, the program has no stderr: the same line comes in a box instead.
TEST_F(WinMainTest, WithoutStderrAFailedStartSaysWhyInABoxTitledMyApp) {
  const int saved = dup(STDERR_FILENO);
  ASSERT_GE(saved, 0);
  close(STDERR_FILENO);
  const int result = RunProgram({});
  dup2(saved, STDERR_FILENO);
  close(saved);
  EXPECT_EQ(result, 1);
  const auto box = seams::LastMessageBox();
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->text, "cat.bmp: no such file in " + folder_.string());
  EXPECT_EQ(box->caption, "MyApp");
  EXPECT_EQ(box->type, static_cast<UINT>(MB_ICONERROR));
}

}  // namespace
}  // namespace quorvale::testing
