// The real program on a private X server: its window, its pictures, its close request and its
// start-up failures, seen from outside as a user and a window manager see them.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/child_process.h"
#include "tests/e2e/program_fixture.h"
#include "tests/e2e/stderr_check.h"

namespace quorvale::e2e {
namespace {

constexpr const Waits& kWaits = kLinuxWaits;

class ProgramOnX : public ProgramWindowTest {
 protected:
  ProgramOnX() : ProgramWindowTest(kWaits) {}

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
    ASSERT_NO_FATAL_FAILURE(FindWindow());
  }
};

TEST_F(ProgramOnX, TheWindowHasTheCaptionAndAFixed512By512ClientArea) {
  ASSERT_NO_FATAL_FAILURE(StartAndFindWindow());
  ExpectTheCaptionAndAFixedClientArea();
}

TEST_F(ProgramOnX, TheFirstFrameIsTheSeedMagnifiedFourTimes) {
  ASSERT_NO_FATAL_FAILURE(StartAndFindWindow());
  WaitForPicture(testing::Magnify(seed_, kMagnification), {}, kWaits.first_frame);
}

TEST_F(ProgramOnX, AfterTheIntervalTheWindowShowsOneStepOfTheCatMap) {
  ASSERT_NO_FATAL_FAILURE(StartAndFindWindow());
  const Pixels seeded = testing::Magnify(seed_, kMagnification);
  ASSERT_NO_FATAL_FAILURE(WaitForPicture(seeded, {}, kWaits.first_frame));
  WaitForPicture(testing::Magnify(testing::CatMapStep(seed_), kMagnification), {seeded},
                 kWaits.step);
}

TEST_F(ProgramOnX, TheCloseRequestEndsTheProgramWithExitCodeZero) {
  ASSERT_NO_FATAL_FAILURE(StartAndFindWindow());
  ExpectTheCloseRequestToEndItWithExitCodeZero();
}

struct BadPictureCase {
  const char* name;
  std::function<void(const std::string& path)> make;  // leaves cat.bmp as it should be
};

class BadPicture : public ProgramOnX, public ::testing::WithParamInterface<BadPictureCase> {};

TEST_P(BadPicture, EndsWithOneLineNamingTheFileAndExitCodeOne) {
  GetParam().make(work_.File("cat.bmp"));
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  EXPECT_EQ(program_->WaitForExit(kWaits.exit), std::optional<int>(1));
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
                                       WriteFile(path, PngHeaderOf128By128() + "not a picture");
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
  EXPECT_EQ(program.WaitForExit(kWaits.exit), std::optional<int>(1));
  const std::string written = ReadFile(work.File("stderr.txt"));
  EXPECT_TRUE(IsOneLineStartingWith(written, "cannot open a window: "));
}

}  // namespace
}  // namespace quorvale::e2e
