// The real program on a private X server: its window, its pictures, its close request and its
// start-up failures, seen from outside as a user and a window manager see them.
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
#include "tests/e2e/stderr_check.h"
#include "tests/e2e/window_watch.h"
#include "tests/e2e/x_window_probe.h"
#include "tests/e2e/xvfb_server.h"
#include "tests/support/scratch_folder.h"

namespace quorvale::e2e {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;
using testing::ReadFile;
using testing::ScratchFolder;
using testing::WriteFile;

constexpr char kCaption[] =
    "Quorvale - [Left-click]:Shoot [Right-Drag]:Camera Control [SPACE]:reset";
constexpr int kWindowTimeoutMs = 15000;
constexpr milliseconds kFirstFrameTimeout{15000};
constexpr milliseconds kStepTimeout{8000};  // the step is due a little over 3 s after the seed
constexpr milliseconds kExitTimeout{15000};
constexpr milliseconds kPollInterval{50};

class ProgramOnX : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto seed = LoadBmp(QUORVALE_CAT_BMP);
    ASSERT_TRUE(seed.has_value()) << QUORVALE_CAT_BMP;
    ASSERT_EQ(seed->width, kMapSize);
    ASSERT_EQ(seed->height, kMapSize);
    seed_ = *seed;
    ASSERT_FALSE(xvfb_.Display().empty()) << "Xvfb did not start";
    ASSERT_FALSE(work_.path().empty());
  }

  void StartProgram() {
    ChildLaunch launch;
    launch.program = QUORVALE_EXECUTABLE;
    launch.working_directory = work_.path();
    launch.set = {{"DISPLAY", xvfb_.Display()}};
    launch.unset = {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY"};
    launch.stderr_path = work_.File("stderr.txt");
    program_ = std::make_unique<ChildProcess>(launch);
    ASSERT_TRUE(program_->Started());
  }

  void StartWithPicture() {
    std::filesystem::copy_file(QUORVALE_CAT_BMP, work_.File("cat.bmp"));
    StartProgram();
  }

  // Starts the program and finds its window.
  void StartAndFindWindow() {
    ASSERT_NO_FATAL_FAILURE(StartWithPicture());
    probe_ = std::make_unique<XWindowProbe>(xvfb_.Display());
    ASSERT_TRUE(probe_->Connected());
    ASSERT_TRUE(probe_->WaitForWindowOf(program_->Pid(), kWindowTimeoutMs))
        << "no window; stderr: " << Stderr();
  }

  // Polls the window until it shows expected; every capture on the way must be black or one of
  // allowed.
  void WaitForPicture(const Pixels& expected, const std::vector<Pixels>& allowed,
                      milliseconds timeout) {
    e2e::WaitForPicture(*probe_, expected, allowed, {timeout, kPollInterval});
  }

  std::string Stderr() const { return ReadFile(work_.File("stderr.txt")); }

  XvfbServer xvfb_;
  ScratchFolder work_;
  Pixels seed_;
  std::unique_ptr<ChildProcess> program_;
  std::unique_ptr<XWindowProbe> probe_;
};

TEST_F(ProgramOnX, TheWindowHasTheCaptionAndAFixed512By512ClientArea) {
  ASSERT_NO_FATAL_FAILURE(StartAndFindWindow());
  EXPECT_EQ(probe_->NetWmName(), std::optional<std::string>(kCaption));
  EXPECT_EQ(probe_->WmName(), std::optional<std::string>(kCaption));
  EXPECT_EQ(probe_->Size(), std::optional(std::make_pair(kClientSize, kClientSize)));
  const auto hints = probe_->NormalHints();
  ASSERT_TRUE(hints.has_value());
  EXPECT_TRUE(hints->has_min);
  EXPECT_TRUE(hints->has_max);
  EXPECT_EQ(hints->min_width, kClientSize);
  EXPECT_EQ(hints->min_height, kClientSize);
  EXPECT_EQ(hints->max_width, kClientSize);
  EXPECT_EQ(hints->max_height, kClientSize);
}

TEST_F(ProgramOnX, TheFirstFrameIsTheSeedMagnifiedFourTimes) {
  ASSERT_NO_FATAL_FAILURE(StartAndFindWindow());
  WaitForPicture(testing::Magnify(seed_, kMagnification), {}, kFirstFrameTimeout);
}

TEST_F(ProgramOnX, AfterTheIntervalTheWindowShowsOneStepOfTheCatMap) {
  ASSERT_NO_FATAL_FAILURE(StartAndFindWindow());
  const Pixels seeded = testing::Magnify(seed_, kMagnification);
  ASSERT_NO_FATAL_FAILURE(WaitForPicture(seeded, {}, kFirstFrameTimeout));
  WaitForPicture(testing::Magnify(testing::CatMapStep(seed_), kMagnification), {seeded},
                 kStepTimeout);
}

TEST_F(ProgramOnX, TheCloseRequestEndsTheProgramWithExitCodeZero) {
  ASSERT_NO_FATAL_FAILURE(StartAndFindWindow());
  ASSERT_NO_FATAL_FAILURE(
      WaitForPicture(testing::Magnify(seed_, kMagnification), {}, kFirstFrameTimeout));
  const auto asked = steady_clock::now();
  probe_->RequestClose();
  const std::optional<int> code = program_->WaitForExit(kExitTimeout);
  const auto took = std::chrono::duration_cast<milliseconds>(steady_clock::now() - asked);
  RecordProperty("close_to_exit_ms", std::to_string(took.count()));
  EXPECT_EQ(code, std::optional<int>(0)) << "stderr: " << Stderr();
}

struct BadPictureCase {
  const char* name;
  std::function<void(const std::string& path)> make;  // leaves cat.bmp as it should be
};

class BadPicture : public ProgramOnX, public ::testing::WithParamInterface<BadPictureCase> {};

TEST_P(BadPicture, EndsWithOneLineNamingTheFileAndExitCodeOne) {
  GetParam().make(work_.File("cat.bmp"));
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  EXPECT_EQ(program_->WaitForExit(kExitTimeout), std::optional<int>(1));
  EXPECT_TRUE(IsOneLineStartingWith(Stderr(), "cat.bmp: "));
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadPicture,
    ::testing::Values(BadPictureCase{"Missing", [](const std::string&) {}},
                      BadPictureCase{"Text",
                                     [](const std::string& path) {
                                       WriteFile(path, "this is not a picture\n");
                                     }},
                      BadPictureCase{"CutShort",
                                     [](const std::string& path) {
                                       WriteFile(path, ReadFile(QUORVALE_CAT_BMP).substr(0, 200));
                                     }},
                      // The PNG decoder prints its own complaints; the user must see one line.
                      BadPictureCase{"BrokenPng",
                                     [](const std::string& path) {
                                       using namespace std::string_literals;
                                       WriteFile(
                                           path,
                                           "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x80\0\0\0\x80"
                                           "\x08\x02\0\0\0BAD!not a picture"s);
                                     }}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

// Without any X server SDL would fall back to drawing nowhere; the program must not run on
// invisibly but say that it cannot open a window.
TEST(ProgramWithoutDisplay, SaysItCannotOpenAWindowAndExitsWithOne) {
  ScratchFolder work;
  std::filesystem::copy_file(QUORVALE_CAT_BMP, work.File("cat.bmp"));
  ChildLaunch launch;
  launch.program = QUORVALE_EXECUTABLE;
  launch.working_directory = work.path();
  launch.unset = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"};
  launch.stderr_path = work.File("stderr.txt");
  ChildProcess program(launch);
  ASSERT_TRUE(program.Started());
  EXPECT_EQ(program.WaitForExit(kExitTimeout), std::optional<int>(1));
  const std::string written = ReadFile(work.File("stderr.txt"));
  EXPECT_TRUE(IsOneLineStartingWith(written, "cannot open a window: "));
}

}  // namespace
}  // namespace quorvale::e2e
