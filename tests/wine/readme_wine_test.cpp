// The README's command for running quorvale.exe by hand, run word for word from the checkout: it
// finds the picture and the prefix, and nothing of Wine's own comes on stderr.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/wine/wine_fixture.h"

namespace quorvale::e2e {
namespace {

constexpr char kCommandStart[] = "cd build/windows/bin && ";

// The README's line that starts with kCommandStart, without its indent; empty if there is none.
std::string ReadmeCommand() {
  std::istringstream lines(ReadFile(QUORVALE_README));
  for (std::string line; std::getline(lines, line);) {
    const std::size_t start = line.find_first_not_of(' ');
    if (start != std::string::npos &&
        line.compare(start, std::string(kCommandStart).size(), kCommandStart) == 0) {
      return line.substr(start);
    }
  }
  return {};
}

using ReadmeOnWine = WineProgramTest;

TEST_F(ReadmeOnWine, TheByHandCommandShowsTheCatWithNothingOnStderr) {
  // The command names the preset's folders; a build elsewhere has other ones.
  if (Environment("QUORVALE_EXE") !=
      std::string(QUORVALE_ROOT) + "/build/windows/bin/quorvale.exe") {
    GTEST_SKIP() << "this build is not the windows preset's build/windows";
  }
  const std::string command = ReadmeCommand();
  ASSERT_FALSE(command.empty()) << "the README has no line starting with " << kCommandStart;
  ChildLaunch launch;
  launch.program = "/bin/sh";
  launch.arguments = {"-c", command};
  launch.working_directory = QUORVALE_ROOT;
  launch.set = {{"DISPLAY", xvfb_.Display()}};
  launch.unset = {"WAYLAND_DISPLAY", "WINEDEBUG", "WINEPREFIX"};  // all the command's own
  launch.stderr_path = work_.File("stderr.txt");
  program_ = Start(launch);
  ASSERT_TRUE(program_->Started());
  probe_ = std::make_unique<XWindowProbe>(xvfb_.Display());
  ASSERT_TRUE(probe_->WaitForWindowNamed(kCaption, kWaits.window_ms)) << "no window: " << Stderr();
  ASSERT_NO_FATAL_FAILURE(
      WaitForPicture(testing::Magnify(seed_, kMagnification), {}, kWaits.first_frame));
  probe_->RequestClose();
  EXPECT_EQ(program_->WaitForExit(kWaits.exit), std::optional<int>(0));
  EXPECT_EQ(Stderr(), "");
}

}  // namespace
}  // namespace quorvale::e2e
