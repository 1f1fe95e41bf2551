// The message box of a failed start, from outside: started with stderr closed and no cat.bmp, the
// program shows its failure in a box. Nothing of it may outlive the program, whichever signal
// ends it, and a box that another client destroys counts as answered.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "tests/e2e/window_session.h"

namespace quorvale::e2e {
namespace {

constexpr int kBoxTimeoutMs = 15000;
constexpr int kGoneTimeoutMs = 1500;  // for a box that should have gone with its program
constexpr milliseconds kEndTimeout{3000};

const char kBoxCaption[] = "MyApp";

// Starts the program so that it shows its box, and points the session's probe at the box.
void StartShowingTheBox(WindowSession& session) {
  ASSERT_TRUE(session.Ready()) << "the X server or the window manager did not start";
  session.Launch({.with_picture = false, .stderr_closed = true, .environment = {}});
  ASSERT_TRUE(session.FindWindowNamed(kBoxCaption, kBoxTimeoutMs)) << "no message box";
}

// Whether a box of the program's is still on the screen, asked afresh.
bool ABoxIsShown(WindowSession& session, int timeout_ms) {
  XWindowProbe fresh(session.Display());
  return fresh.Connected() && fresh.WaitForWindowNamed(kBoxCaption, timeout_ms);
}

struct Ending {
  const char* name;
  int signal_number;
  // The exit code when the signal asks the program to close (the box is then answered); empty
  // when the signal ends the program itself.
  std::optional<int> exit_code;
  bool window_manager;
};

void PrintTo(const Ending& c, std::ostream* os) { *os << c.name; }

class MessageBoxEndingTest : public ::testing::TestWithParam<Ending> {};

TEST_P(MessageBoxEndingTest, TheBoxGoesWithTheProgram) {
  WindowSession session({.window_manager = GetParam().window_manager});
  ASSERT_NO_FATAL_FAILURE(StartShowingTheBox(session));
  session.Program().Signal(GetParam().signal_number);
  const std::optional<int> exit_code = session.Program().WaitForExit(kEndTimeout);
  EXPECT_FALSE(session.Program().Running()) << "the program did not end";
  EXPECT_EQ(exit_code, GetParam().exit_code);
  EXPECT_FALSE(ABoxIsShown(session, kGoneTimeoutMs)) << "the box outlived the program";
}

INSTANTIATE_TEST_SUITE_P(
    Signals, MessageBoxEndingTest,
    ::testing::Values(Ending{"Sigterm", SIGTERM, 1, false}, Ending{"Sigint", SIGINT, 1, false},
                      Ending{"Sighup", SIGHUP, std::nullopt, false},
                      Ending{"Sigkill", SIGKILL, std::nullopt, false},
                      Ending{"SigtermUnderAWindowManager", SIGTERM, 1, true},
                      Ending{"SigkillUnderAWindowManager", SIGKILL, std::nullopt, true}),
    [](const ::testing::TestParamInfo<Ending>& param) { return std::string(param.param.name); });

class MessageBoxDestroyedTest : public ::testing::TestWithParam<bool> {};

// Another client's XDestroyWindow (as `xdotool windowclose` does) leaves nothing to click: the
// program goes on as if OK had been clicked.
TEST_P(MessageBoxDestroyedTest, ADestroyedBoxCountsAsAnsweredAndTheProgramEndsWithOne) {
  WindowSession session({.window_manager = GetParam()});
  ASSERT_NO_FATAL_FAILURE(StartShowingTheBox(session));
  session.Probe().DestroyWindow();
  EXPECT_EQ(session.Program().WaitForExit(kEndTimeout), std::optional<int>(1));
  EXPECT_FALSE(ABoxIsShown(session, kGoneTimeoutMs));
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutAWindowManager, MessageBoxDestroyedTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return std::string(param.param ? "UnderOpenbox" : "Bare");
                         });

// The box is answered by a key as by its button: Return, under a window manager that gives it
// the focus. Only the press is sent: the box is gone before a release could reach it.
TEST(MessageBoxAnswerTest, ReturnAnswersTheBoxUnderAWindowManager) {
  WindowSession session({.window_manager = true});
  ASSERT_NO_FATAL_FAILURE(StartShowingTheBox(session));
  ChildLaunch xdotool;
  xdotool.program = "/usr/bin/xdotool";
  xdotool.arguments = {"keydown", "--window", std::to_string(session.Probe().WindowId()), "Return"};
  xdotool.set = {{"DISPLAY", session.Display()}};
  ChildProcess keys(xdotool);
  EXPECT_EQ(keys.WaitForExit(kEndTimeout), std::optional<int>(0));
  EXPECT_EQ(session.Program().WaitForExit(kEndTimeout), std::optional<int>(1));
}

}  // namespace
}  // namespace quorvale::e2e
