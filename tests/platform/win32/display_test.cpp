// Without a display a window cannot be made, and SDL's invisible fallback drivers do not count
// as one unless they were asked for by name.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/win32/x11/video_driver_policy.h"
#include "tests/platform/win32/window_test_fixture.h"

namespace quorvale::win32_test {
namespace {

struct DriverCase {
  const char* driver;
  bool requested_by_name;
  bool counts;
};

class DriverPolicy : public ::testing::TestWithParam<DriverCase> {};

TEST_P(DriverPolicy, DecidesWhetherTheDriverIsADisplay) {
  EXPECT_EQ(win32::DriverCountsAsDisplay(GetParam().driver, GetParam().requested_by_name),
            GetParam().counts);
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, DriverPolicy,
    ::testing::Values(DriverCase{"x11", false, true}, DriverCase{"wayland", false, true},
                      DriverCase{"KMSDRM", false, true}, DriverCase{"offscreen", false, false},
                      DriverCase{"OFFSCREEN", false, false}, DriverCase{"dummy", false, false},
                      DriverCase{"evdev", false, false}, DriverCase{"offscreen", true, true},
                      DriverCase{"dummy", true, true}, DriverCase{"", false, false}));

// What a child process saw when it tried to open a window.
struct ChildOutcome {
  bool window_made = false;
  DWORD error = 0;
  bool video_left_running = false;
  std::string reason;
};

// The child writes its outcome as: window made, error, video running, then the reason's text.
void TryWindowAndReport(int fd) {
  WNDCLASSA record{};
  record.lpfnWndProc = RecordingProc;
  record.lpszClassName = "Probe";
  RegisterClassA(&record);
  const HWND hwnd = CreateWindowExA(0, "Probe", "probe", 0, CW_USEDEFAULT, CW_USEDEFAULT, 64, 64,
                                    nullptr, nullptr, nullptr, nullptr);
  const DWORD error = GetLastError();
  char reason[256] = "";
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, error, 0, reason, sizeof(reason), nullptr);
  const std::string report = std::string(hwnd != nullptr ? "1" : "0") + " " +
                             std::to_string(error) + " " +
                             (SDL_WasInit(SDL_INIT_VIDEO) != 0 ? "1" : "0") + " " + reason;
  const ssize_t written = write(fd, report.data(), report.size());
  static_cast<void>(written);
}

ChildOutcome ParseOutcome(const std::string& report) {
  ChildOutcome outcome;
  char made = '0';
  char running = '0';
  unsigned long error = 0;
  int consumed = 0;
  if (std::sscanf(report.c_str(), "%c %lu %c %n", &made, &error, &running, &consumed) >= 3) {
    outcome.window_made = made == '1';
    outcome.error = static_cast<DWORD>(error);
    outcome.video_left_running = running == '1';
    outcome.reason = report.substr(static_cast<std::size_t>(consumed));
  }
  return outcome;
}

std::string ReadAll(int fd) {
  std::string all;
  char buffer[512];
  ssize_t got = 0;
  while ((got = read(fd, buffer, sizeof(buffer))) > 0)
    all.append(buffer, static_cast<std::size_t>(got));
  return all;
}

// Runs the window attempt in a child with no X display and SDL_VIDEODRIVER as given (unset for
// null), so the test process keeps its own environment and SDL state.
std::optional<ChildOutcome> TryWithoutDisplay(const char* video_driver) {
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    if (video_driver == nullptr)
      unsetenv("SDL_VIDEODRIVER");
    else
      setenv("SDL_VIDEODRIVER", video_driver, 1);
    TryWindowAndReport(fds[1]);
    _exit(0);
  }
  close(fds[1]);
  const std::string report = ReadAll(fds[0]);
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (child < 0 || !WIFEXITED(status) || report.empty()) return std::nullopt;
  return ParseOutcome(report);
}

using NoDisplay = WindowLayerTest;  // the reset leaves SDL stopped before each fork

// SDL on its own falls back to its offscreen driver here; the layer refuses that and says why.
TEST_F(NoDisplay, MakesNoWindowAndRefusesTheInvisibleFallback) {
  const auto outcome = TryWithoutDisplay(nullptr);
  ASSERT_TRUE(outcome.has_value());
  EXPECT_FALSE(outcome->window_made);
  EXPECT_EQ(outcome->error, static_cast<DWORD>(ERROR_NO_DISPLAY));
  EXPECT_EQ(outcome->reason, win32::kNoDisplayReason);
  EXPECT_FALSE(outcome->video_left_running);
}

TEST_F(NoDisplay, KeepsSdlsReasonWhenTheDriverAskedForIsMissing) {
  const auto outcome = TryWithoutDisplay("x11");
  ASSERT_TRUE(outcome.has_value());
  EXPECT_FALSE(outcome->window_made);
  EXPECT_EQ(outcome->error, static_cast<DWORD>(ERROR_NO_DISPLAY));
  EXPECT_FALSE(outcome->reason.empty());
  EXPECT_NE(outcome->reason, win32::kNoDisplayReason);
}

TEST_F(NoDisplay, AcceptsAnInvisibleDriverAskedForByName) {
  const auto outcome = TryWithoutDisplay("offscreen");
  ASSERT_TRUE(outcome.has_value());
  EXPECT_TRUE(outcome->window_made);
  EXPECT_TRUE(outcome->video_left_running);
}

}  // namespace
}  // namespace quorvale::win32_test
