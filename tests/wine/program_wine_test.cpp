// quorvale.exe under Wine on a private Xvfb: its window, its pictures, its close request and its
// start-up failures, on Wine's Direct3D 8 over whichever of Mesa's rasterisers GALLIUM_DRIVER
// names. The pictures must be exact: the program's tables keep every sample inside its texel.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/child_process.h"
#include "tests/e2e/picture.h"
#include "tests/e2e/program_fixture.h"
#include "tests/e2e/stderr_check.h"
#include "tests/wine/wine_fixture.h"

namespace quorvale::e2e {
namespace {

constexpr milliseconds kIntervalMs{3000};
constexpr milliseconds kPeriodTimeout{90000};  // 96 steps at ten times the speed, with room
constexpr int kPeriod = testing::kWindowPeriod;

// Every state of one period, 0 (the seed) to kPeriod - 1, magnified as the window shows them.
std::vector<Pixels> ShownStates(const Pixels& seed) {
  std::vector<Pixels> states;
  Pixels state = seed;
  for (int step = 0; step < kPeriod; ++step) {
    states.push_back(testing::Magnify(state, kMagnification));
    state = testing::CatMapStep(state);
  }
  return states;
}

using ProgramOnWine = WineProgramTest;

TEST_F(ProgramOnWine, TheWindowHasTheCaptionAndAFixed512By512ClientArea) {
  ASSERT_NO_FATAL_FAILURE(StartAndFindWindow());
  ExpectTheCaptionAndAFixedClientArea();
}

// The seed is drawn after the program starts, and the step more than the interval after the seed,
// so the step cannot be seen sooner than the interval after the start. (The last black capture is
// no bound: the seed's time is taken before its frame is presented.)
TEST_F(ProgramOnWine, TheSeedStaysForMoreThanTheIntervalThenOneStepFollows) {
  const auto started = steady_clock::now();
  ASSERT_NO_FATAL_FAILURE(StartAndFindWindow());
  const Pixels seeded = testing::Magnify(seed_, kMagnification);
  auto seeded_at = started;
  ASSERT_NO_FATAL_FAILURE(WaitForPicture(seeded, {}, kWaits.first_frame, &seeded_at));
  auto stepped_at = started;
  ASSERT_NO_FATAL_FAILURE(
      WaitForPicture(testing::Magnify(testing::CatMapStep(seed_), kMagnification), {seeded},
                     kWaits.step, &stepped_at));
  const auto since_start = std::chrono::duration_cast<milliseconds>(stepped_at - started);
  const auto since_seed = std::chrono::duration_cast<milliseconds>(stepped_at - seeded_at);
  RecordProperty("step_seen_after_start_ms", std::to_string(since_start.count()));
  RecordProperty("step_seen_after_seed_seen_ms", std::to_string(since_seed.count()));
  EXPECT_GT(since_start, kIntervalMs);
}

TEST_F(ProgramOnWine, TheCloseRequestEndsTheProgramWithExitCodeZero) {
  ASSERT_NO_FATAL_FAILURE(StartAndFindWindow());
  ExpectTheCloseRequestToEndItWithExitCodeZero();
}

// With the test-only faster clock: the states follow one another in order, and after the last of
// the period the seed is back. No state but the 96th equals the seed, so seeing it again after
// any later state is seeing step 96.
TEST_F(ProgramOnWine, AfterNinetySixStepsThePictureIsBack) {
  const std::vector<Pixels> states = ShownStates(seed_);
  ASSERT_NO_FATAL_FAILURE(StartAndFindWindow("QUORVALE_FAST_CLOCK_EXE"));
  ASSERT_NO_FATAL_FAILURE(WaitForPicture(states[0], {}, kWaits.first_frame));
  const auto deadline = steady_clock::now() + kPeriodTimeout;
  std::size_t reached = 0;
  while (steady_clock::now() < deadline) {
    const std::optional<Pixels> capture = probe_->Capture();
    ASSERT_TRUE(capture.has_value()) << "the window cannot be read";
    const Pixels& shown = *capture;
    const auto found =
        std::find(states.begin() + static_cast<std::ptrdiff_t>(reached), states.end(), shown);
    if (found == states.end()) {
      const bool back = shown == states[0];
      ASSERT_TRUE(back) << "after state " << reached << ": "
                        << testing::Difference(shown, states[reached],
                                               Environment("GALLIUM_DRIVER"));
      RecordProperty("last_state_before_return", std::to_string(reached));
      ASSERT_EQ(reached, static_cast<std::size_t>(kPeriod - 1)) << "the seed came back early";
      return;
    }
    reached = static_cast<std::size_t>(found - states.begin());
    std::this_thread::sleep_for(kWaits.poll);
  }
  FAIL() << "the seed did not come back; the last state seen was " << reached;
}

// The reasons are the shared loader's, word for word the same as on Linux.
// Started as from the file manager, through Wine's start, the program has no stderr: the line
// about the failed start comes in a box titled MyApp instead, and nothing goes to stderr.
TEST_F(ProgramOnWine, WithoutStderrAFailedStartSaysWhyInABoxTitledMyApp) {
  const std::string exe = Environment("QUORVALE_EXE");
  ASSERT_FALSE(exe.empty()) << "QUORVALE_EXE is not set";
  // Wine's start runs a program by its Unix path from the program's own folder, so the copy
  // beside which there is no cat.bmp is run by its name.
  std::filesystem::copy_file(exe, work_.File("quorvale.exe"));
  program_ = Start(Launch({"start", "/wait", "quorvale.exe"}));
  ASSERT_TRUE(program_->Started());
  probe_ = std::make_unique<XWindowProbe>(xvfb_.Display());
  ASSERT_TRUE(probe_->WaitForWindowNamed("MyApp", kWaits.window_ms)) << "no box: " << Stderr();
  probe_->RequestClose();
  EXPECT_EQ(program_->WaitForExit(kWaits.exit), std::optional<int>(1));
  EXPECT_EQ(Stderr(), "");
}

// The conformance check's own verdict on the program's draws with the program's tables: seed,
// 1, 48 and 96 steps and the display, each equal to the mathematics.
TEST_F(ProgramOnWine, TheConformanceCheckFindsTheProgramsDrawsExact) {
  const std::string exe = Environment("QUORVALE_CONFORMANCE_EXE");
  ASSERT_FALSE(exe.empty()) << "QUORVALE_CONFORMANCE_EXE is not set";
  const std::unique_ptr<ChildProcess> check = Start(Launch({exe, "."}));
  ASSERT_TRUE(check->Started());
  EXPECT_EQ(check->WaitForExit(kWaits.exit), std::optional<int>(0)) << Stdout() << Stderr();
}

struct BadPictureCase {
  const char* name;
  std::function<void(const std::string& path)> make;  // leaves cat.bmp as it should be
  std::string line;  // the whole line, or how it starts where it names a folder or a code
  bool whole = true;
};

class BadPictureOnWine : public ProgramOnWine,
                         public ::testing::WithParamInterface<BadPictureCase> {};

TEST_P(BadPictureOnWine, EndsWithOneLineNamingTheFileAndExitCodeOne) {
  GetParam().make(work_.File("cat.bmp"));
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  EXPECT_EQ(program_->WaitForExit(kWaits.exit), std::optional<int>(1));
  if (GetParam().whole) {
    EXPECT_EQ(Stderr(), GetParam().line + "\r\n");  // stderr is in text mode on Windows
  } else {
    EXPECT_TRUE(IsOneLineStartingWith(Stderr(), GetParam().line));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadPictureOnWine,
    ::testing::Values(
        BadPictureCase{"Missing", [](const std::string&) {}, "cat.bmp: no such file in Z:\\",
                       false},
        BadPictureCase{"Text",
                       [](const std::string& path) { WriteFile(path, "this is not a picture\n"); },
                       "cat.bmp: not a picture this program can read (none of BMP, PNG, "
                       "JPEG, GIF, WebP, TGA, DDS, PBM, PGM or PPM)"},
        BadPictureCase{"CutShort",
                       [](const std::string& path) {
                         WriteFile(path, ReadFile(QUORVALE_CAT_BMP).substr(0, 200));
                       },
                       "cat.bmp: ends before its pixels do (truncated file: 200 of "
                       "49206 bytes)"},
        // Whole chunks, so it passes the shared checks; the imaging component itself
        // refuses it (a bad checksum and no pixel data).
        BadPictureCase{"BrokenPng",
                       [](const std::string& path) {
                         using namespace std::string_literals;
                         WriteFile(path, PngHeaderOf128By128() + "\0\0\0\0IEND\xae\x42\x60\x82"s);
                       },
                       "cat.bmp: not a picture this program can read (the decoder "
                       "could not read it (error 0x",
                       false}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

}  // namespace
}  // namespace quorvale::e2e
