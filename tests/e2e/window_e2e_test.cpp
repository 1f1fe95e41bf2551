// The real program's window where the world around it is not what the program expects: another
// client floods it with events that carry only a state or lies about its size, the window really
// has another size, the display has 10 bits a channel or no true colour at all, the parent closed
// stderr, and a real window manager (openbox) frames, moves, iconifies and closes the window; or
// one starts in the same instant as the program, or one never maps the window at all.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/e2e/input_flood.h"
#include "tests/e2e/program_fixture.h"
#include "tests/e2e/silent_window_manager.h"
#include "tests/e2e/window_session.h"

namespace quorvale::e2e {
namespace {

constexpr int kWindowTimeoutMs = 15000;
constexpr milliseconds kSeedTimeout{15000};
constexpr milliseconds kStepTimeout{8000};  // a step is due 3 s after the one before
constexpr milliseconds kSigtermTimeout{1000};
constexpr milliseconds kEndTimeout{3000};
constexpr milliseconds kPoll{50};
constexpr int kSteps = 12;  // more than any test here waits for
constexpr int kFloodEventsPerSecond = 150000;
// What a flood may add to the program's resident memory: an unbounded queue grew by hundreds of
// megabytes; a bounded one adds nothing visible, even with the sanitizer's redzones and a small
// quarantine.
constexpr long kFloodGrowthLimitKib = 32 * 1024;
const char kNoTrueColourLine[] = "cannot show the picture: the display has no true-colour visual\n";

// The sanitizer build keeps freed memory out of use for a while (up to 256 MB), and a flood frees
// a lot; kept small, that does not hide what the program itself holds. Other builds ignore it.
std::pair<std::string, std::string> SmallSanitizerQuarantine() {
  const char* options = std::getenv("ASAN_OPTIONS");
  std::string value = options != nullptr ? options : "";
  if (!value.empty()) value += ":";
  return {"ASAN_OPTIONS", value + "quarantine_size_mb=4"};
}

const StepPictures& Steps() {
  static const StepPictures steps(kSteps);
  return steps;
}

// Polls until the window shows step; a capture that is neither black nor an earlier step fails
// at once, and leaves both pictures behind (their names start with who, when several watch).
void WaitForStep(XWindowProbe& probe, int step, milliseconds timeout, const std::string& who = "") {
  std::vector<Pixels> earlier;
  for (int before = 0; before < step; ++before) earlier.push_back(Steps().Step(before));
  WaitForPicture(probe, Steps().Step(step), earlier,
                 {timeout, kPoll, who + "step-" + std::to_string(step)});
}

// The window shows one of the map's steps now, and the next one in its time.
void ExpectStepping(XWindowProbe& probe) {
  const std::optional<Pixels> shown = probe.Capture();
  ASSERT_TRUE(shown.has_value()) << "the window cannot be read";
  const std::optional<int> step = Steps().StepOf(*shown);
  ASSERT_TRUE(step.has_value()) << "the window shows no step of the map";
  ASSERT_LT(*step + 1, Steps().Count());
  WaitForStep(probe, *step + 1, kStepTimeout);
}

// The picture at the top left of a window of another size, unscaled, black around it.
Pixels PlacedOnBlack(const Pixels& picture, int width, int height) {
  Pixels placed = testing::Filled(width, height, 0);
  for (int y = 0; y < std::min(height, picture.height); ++y) {
    for (int x = 0; x < std::min(width, picture.width); ++x) placed.At(x, y) = picture.At(x, y);
  }
  return placed;
}

class ProgramWindow : public ::testing::Test {
 protected:
  // Starts the program with its picture and waits until the seed is on the screen.
  void StartShowingTheSeed(WindowSession& session, const WindowSession::Start& start = {}) {
    ASSERT_TRUE(session.Ready()) << "the X server or the window manager did not start";
    session.Launch(start);
    ASSERT_TRUE(session.FindWindow(kWindowTimeoutMs)) << "no window; stderr: " << session.Stderr();
    ASSERT_NO_FATAL_FAILURE(WaitForStep(session.Probe(), 0, kSeedTimeout));
  }
};

struct StateFloodCase {
  const char* name;
  FloodKind kind;
};

class ProgramUnderAStateFlood : public ProgramWindow,
                                public ::testing::WithParamInterface<StateFloodCase> {};

TEST_P(ProgramUnderAStateFlood, KeepsSteppingHoldsItsMemoryAndEndsAtOnceOnSigterm) {
  WindowSession session;
  ASSERT_NO_FATAL_FAILURE(
      StartShowingTheSeed(session, {.environment = {SmallSanitizerQuarantine()}}));
  const std::optional<long> before = session.Program().ResidentKib();
  ASSERT_TRUE(before.has_value());
  InputFlood flood(session.Display(), session.Probe().WindowId(), kFloodEventsPerSecond,
                   GetParam().kind);
  ASSERT_TRUE(flood.Connected());
  // Whether or not the steps show, the memory and SIGTERM are checked too.
  WaitForStep(session.Probe(), 1, kStepTimeout);
  WaitForStep(session.Probe(), 2, kStepTimeout);
  const std::optional<long> during = session.Program().ResidentKib();
  ASSERT_TRUE(during.has_value());
  RecordProperty("resident_kib", std::to_string(*before) + " -> " + std::to_string(*during));
  EXPECT_LT(*during - *before, kFloodGrowthLimitKib)
      << "resident memory grew from " << *before << " KiB to " << *during << " KiB";
  EXPECT_GT(flood.EventsSent(), kFloodEventsPerSecond);  // the flood ran for over a second
  session.Program().Signal(SIGTERM);
  EXPECT_EQ(session.Program().WaitForExit(kSigtermTimeout), std::optional<int>(0))
      << "stderr: " << session.Stderr();
  EXPECT_EQ(session.Stderr(), "");
}

INSTANTIATE_TEST_SUITE_P(Kinds, ProgramUnderAStateFlood,
                         ::testing::Values(StateFloodCase{"Focus", FloodKind::kFocus},
                                           StateFloodCase{"Crossing", FloodKind::kCrossing},
                                           StateFloodCase{"Keymap", FloodKind::kKeymap},
                                           StateFloodCase{"Mapping", FloodKind::kMapping},
                                           StateFloodCase{"Visibility", FloodKind::kVisibility}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// Any client can send a configure event with any size; the window keeps its real one.
TEST_F(ProgramWindow, AConfigureEventThatClaimsAnotherSizeLeavesTheWholePictureStepping) {
  WindowSession session;
  ASSERT_NO_FATAL_FAILURE(StartShowingTheSeed(session));
  session.Probe().SendConfigureNotify(200, 150);
  // A step drawn into a 200 x 150 corner alone is neither the seed nor the step: it fails at once.
  WaitForStep(session.Probe(), 1, kStepTimeout);
  EXPECT_EQ(session.Probe().Size(), std::optional(std::make_pair(kClientSize, kClientSize)));
}

// Only without a window manager can the window get another size (the size hints forbid it):
// the picture is then drawn unscaled at the top left, on black.
TEST_F(ProgramWindow, ReallyResizedItShowsThePictureUnscaledAtTheTopLeftOnBlack) {
  WindowSession session;
  ASSERT_NO_FATAL_FAILURE(StartShowingTheSeed(session));
  for (const auto& [width, height] : {std::pair{300, 200}, std::pair{1000, 700}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    session.Probe().Resize(width, height);
    ASSERT_EQ(session.Probe().Size(), std::optional(std::make_pair(width, height)));
    // The next step, whichever it is, drawn on the new size.
    const auto deadline = steady_clock::now() + kStepTimeout;
    std::optional<int> placed_step;
    while (!placed_step && steady_clock::now() < deadline) {
      const std::optional<Pixels> shown = session.Probe().Capture();
      ASSERT_TRUE(shown.has_value());
      for (int step = 1; step < Steps().Count() && !placed_step; ++step) {
        if (*shown == PlacedOnBlack(Steps().Step(step), width, height)) placed_step = step;
      }
      std::this_thread::sleep_for(kPoll);
    }
    EXPECT_TRUE(placed_step.has_value()) << "no step was shown unscaled at the top left on black";
  }
  session.Probe().Resize(kClientSize, kClientSize);
  ExpectStepping(session.Probe());
}

TEST_F(ProgramWindow, OnADisplayOf10BitsAChannelTheSeedIsShownExactly) {
  WindowSession session({.screen = {"-screen", "0", "1024x768x30"}});
  ASSERT_NO_FATAL_FAILURE(StartShowingTheSeed(session));
  ExpectStepping(session.Probe());
}

TEST_F(ProgramWindow, OnAPseudoColourDisplayItSaysItCannotShowThePictureAndExitsWithOne) {
  WindowSession session({.screen = {"-screen", "0", "1024x768x8", "-cc", "3"}});
  ASSERT_TRUE(session.Ready());
  session.Launch({});
  EXPECT_EQ(session.Program().WaitForExit(kEndTimeout), std::optional<int>(1));
  EXPECT_EQ(session.Stderr(), kNoTrueColourLine);
}

// Started with stderr closed, the program reports a failed start in a message box; and nothing
// it opens takes descriptor 2, so the line it also writes there goes nowhere.
TEST_F(ProgramWindow, WithStderrClosedAMissingPictureIsShownInAMessageBoxAndEndsWithOne) {
  WindowSession session;
  ASSERT_TRUE(session.Ready());
  session.Launch({.with_picture = false, .stderr_closed = true, .environment = {}});
  ASSERT_TRUE(session.FindWindowNamed("MyApp", kWindowTimeoutMs)) << "no message box";
  const auto asked = steady_clock::now();
  session.Probe().RequestClose();
  EXPECT_EQ(session.Program().WaitForExit(std::chrono::seconds(2)), std::optional<int>(1));
  RecordProperty(
      "close_to_exit_ms",
      std::to_string(
          std::chrono::duration_cast<milliseconds>(steady_clock::now() - asked).count()));
}

// Under openbox: the window in a frame, asked to close, destroyed, iconified, moved and used.
class ProgramUnderAWindowManager : public ProgramWindow {
 protected:
  WindowSession session_{{.window_manager = true}};
};

TEST_F(ProgramUnderAWindowManager, TheCloseButtonEndsItWithExitCodeZero) {
  ASSERT_NO_FATAL_FAILURE(StartShowingTheSeed(session_));
  session_.Probe().RequestCloseThroughWindowManager();
  EXPECT_EQ(session_.Program().WaitForExit(kEndTimeout), std::optional<int>(0))
      << "stderr: " << session_.Stderr();
  EXPECT_EQ(session_.Stderr(), "");
}

TEST_F(ProgramUnderAWindowManager, ADestroyByAnotherClientEndsItCleanlyTenTimesInTen) {
  for (int run = 0; run < 10; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    ASSERT_NO_FATAL_FAILURE(StartShowingTheSeed(session_));
    session_.Probe().DestroyWindow();
    EXPECT_EQ(session_.Program().WaitForExit(kEndTimeout), std::optional<int>(0))
        << "stderr: " << session_.Stderr();
    EXPECT_EQ(session_.Stderr(), "");
  }
}

TEST_F(ProgramUnderAWindowManager, IconifiedAndRestoredItKeepsStepping) {
  ASSERT_NO_FATAL_FAILURE(StartShowingTheSeed(session_));
  session_.Probe().Iconify();
  const auto deadline = steady_clock::now() + kEndTimeout;
  while (session_.Probe().Viewable() && steady_clock::now() < deadline) {
    std::this_thread::sleep_for(kPoll);
  }
  ASSERT_FALSE(session_.Probe().Viewable()) << "the window manager did not iconify it";
  std::this_thread::sleep_for(std::chrono::seconds(1));
  session_.Probe().Restore();
  while (!session_.Probe().Viewable() && steady_clock::now() < deadline + kEndTimeout) {
    std::this_thread::sleep_for(kPoll);
  }
  ASSERT_TRUE(session_.Probe().Viewable()) << "the window manager did not restore it";
  // Restored, it shows its picture again at once: the one it showed or a later step.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ExpectStepping(session_.Probe());
}

TEST_F(ProgramUnderAWindowManager, MovedItKeepsStepping) {
  ASSERT_NO_FATAL_FAILURE(StartShowingTheSeed(session_));
  session_.Probe().Move(300, 150);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ExpectStepping(session_.Probe());
  EXPECT_EQ(session_.Probe().Size(), std::optional(std::make_pair(kClientSize, kClientSize)));
}

TEST_F(ProgramUnderAWindowManager, KeysAndClicksLeaveItStepping) {
  ASSERT_NO_FATAL_FAILURE(StartShowingTheSeed(session_));
  // Real input, through the server's test extension, as a user's own.
  ChildLaunch xdotool;
  xdotool.program = "/usr/bin/xdotool";
  const std::string window = std::to_string(session_.Probe().WindowId());
  xdotool.arguments = {"mousemove", "--window", window,   "100",   "100",      "click",
                       "1",         "click",    "3",      "key",   "--window", window,
                       "space",     "a",        "Escape", "Return"};
  xdotool.set = {{"DISPLAY", session_.Display()}};
  ChildProcess input(xdotool);
  EXPECT_EQ(input.WaitForExit(kEndTimeout), std::optional<int>(0));
  ExpectStepping(session_.Probe());
  EXPECT_TRUE(session_.Program().Running());
}

// Openbox started in the same instant as the program, as a session script does: it has taken
// over the screen, but not finished starting, when the program's window is to be mapped, and it
// drops that first request. About one start in two hits that; twelve at once, each on a server of
// its own, make it near certain that some do. They run alone (see CMakeLists.txt): under the load
// of the rest of the suite the first frame and the step might miss their bounds.
constexpr int kRacedStarts = 12;
constexpr int kRacedWindowTimeoutMs = 10000;

// Polls until the window is in openbox's frame.
bool Framed(XWindowProbe& probe) {
  const auto deadline = steady_clock::now() + kEndTimeout;
  while (!probe.InAFrame() && steady_clock::now() < deadline) std::this_thread::sleep_for(kPoll);
  return probe.InAFrame();
}

// The window shows the seed and then the next step, and SIGTERM ends the program with exit 0.
void WatchARacedStart(WindowSession& session, const std::string& who) {
  ASSERT_TRUE(session.FindWindow(kRacedWindowTimeoutMs))
      << "the window was never mapped; stderr: " << session.Stderr();
  ASSERT_TRUE(Framed(session.Probe())) << "openbox did not frame the window";
  ASSERT_NO_FATAL_FAILURE(WaitForStep(session.Probe(), 0, kSeedTimeout, who));
  ASSERT_NO_FATAL_FAILURE(WaitForStep(session.Probe(), 1, kStepTimeout, who));
  session.Program().Signal(SIGTERM);
  EXPECT_EQ(session.Program().WaitForExit(kSigtermTimeout), std::optional<int>(0));
  EXPECT_EQ(session.Stderr(), "");
}

TEST(ProgramRacingItsWindowManager, EveryStartShowsTheSeedStepsAndEndsOnSigterm) {
  std::vector<std::unique_ptr<WindowSession>> sessions;
  for (int start = 0; start < kRacedStarts; ++start) {
    sessions.push_back(std::make_unique<WindowSession>());
    ASSERT_TRUE(sessions.back()->Ready()) << "the X server did not start";
  }
  // The pictures are made here: SDL, which decodes the seed, keeps what it holds for a thread it
  // did not start until the process ends.
  ASSERT_EQ(Steps().Count(), kSteps + 1);
  // Started from this thread alone, watched from one thread each: every start has its own bounds.
  for (auto& session : sessions) session->Launch({.environment = {}, .openbox_alongside = true});
  std::vector<std::thread> watchers;
  for (int start = 0; start < kRacedStarts; ++start) {
    watchers.emplace_back([&session = *sessions[start], start] {
      const std::string who = "start-" + std::to_string(start) + "-";
      SCOPED_TRACE(who);
      WatchARacedStart(session, who);
    });
  }
  for (std::thread& watcher : watchers) watcher.join();
}

// A window manager that holds the screen and never maps the window, as one still starting does.
class ProgramUnderASilentWindowManager : public ::testing::Test {
 protected:
  // Starts the program and waits until it asks for its window to be mapped.
  void LaunchUntilItAsksForTheMap() {
    ASSERT_TRUE(session_.Ready()) << "the X server did not start";
    ASSERT_TRUE(manager_.Running()) << "the screen is held by another window manager";
    session_.Launch({});
    window_ = manager_.WaitForMapRequest(kSeedTimeout);
    ASSERT_NE(window_, 0ul) << "no map request; stderr: " << session_.Stderr();
  }
  void ExpectSigtermToEndItWithExitCodeZero() {
    ASSERT_TRUE(session_.Program().Running()) << "stderr: " << session_.Stderr();
    session_.Program().Signal(SIGTERM);
    EXPECT_EQ(session_.Program().WaitForExit(kSigtermTimeout), std::optional<int>(0));
    EXPECT_EQ(session_.Stderr(), "");
    RecordProperty("map_requests", manager_.MapRequests());
  }

  WindowSession session_;
  SilentWindowManager manager_{session_.Display()};
  unsigned long window_ = 0;
};

// Longer than the program waits for its window to be mapped, asking again and again.
constexpr milliseconds kPastTheMapWait{5000};

struct SilenceCase {
  const char* name;
  milliseconds before_sigterm;
};

class ProgramUnderASilentWindowManagerSignalled
    : public ProgramUnderASilentWindowManager,
      public ::testing::WithParamInterface<SilenceCase> {};

TEST_P(ProgramUnderASilentWindowManagerSignalled, EndsWithExitCodeZeroOnSigterm) {
  ASSERT_NO_FATAL_FAILURE(LaunchUntilItAsksForTheMap());
  std::this_thread::sleep_for(GetParam().before_sigterm);
  ExpectSigtermToEndItWithExitCodeZero();
}

INSTANTIATE_TEST_SUITE_P(Moments, ProgramUnderASilentWindowManagerSignalled,
                         ::testing::Values(SilenceCase{"WhileItWaitsForTheMap", milliseconds{0}},
                                           SilenceCase{"OnceItWentOnWithoutTheMap",
                                                       kPastTheMapWait}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

// Mapped long after the program went on without it, the window shows the steps as they come.
TEST_F(ProgramUnderASilentWindowManager, MappedAtLastItShowsItsStepsAsTheyCome) {
  ASSERT_NO_FATAL_FAILURE(LaunchUntilItAsksForTheMap());
  std::this_thread::sleep_for(kPastTheMapWait);
  manager_.Map(window_);
  ASSERT_TRUE(session_.FindWindow(kWindowTimeoutMs)) << "stderr: " << session_.Stderr();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ExpectStepping(session_.Probe());
  ExpectSigtermToEndItWithExitCodeZero();
}

}  // namespace
}  // namespace quorvale::e2e
