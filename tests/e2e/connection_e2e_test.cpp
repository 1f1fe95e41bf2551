// The real program when its X connection is taken from it: the server stops, another client
// kills the connection or destroys the window, another client floods it with input, or the
// display named has no server. Each case runs a few times, because what breaks here breaks
// depending on where the program happens to be when the connection goes.
#include <signal.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/e2e/child_process.h"
#include "tests/e2e/input_flood.h"
#include "tests/e2e/picture.h"
#include "tests/e2e/stderr_check.h"
#include "tests/e2e/x_window_probe.h"
#include "tests/e2e/xvfb_server.h"

namespace quorvale::e2e {
namespace {

constexpr int kRuns = 3;
constexpr int kWindowTimeoutMs = 15000;
constexpr milliseconds kSeedTimeout{15000};
constexpr milliseconds kStepTimeout{8000};  // the step is due a little over 3 s after the seed
// How long the program may take to end once its connection is gone or SIGTERM came. Generous
// beside the refresh period it needs; what fails here fails by never ending at all.
constexpr milliseconds kEndTimeout{3000};
constexpr milliseconds kPollInterval{50};
constexpr int kFloodEventsPerSecond = 150000;
// What a flood may add to the program's resident memory. Unbounded queues grew by hundreds of
// megabytes within seconds. A bounded one still adds what a round's events take in Xlib's and
// SDL's queues and keep in their free lists: 9 to 20 MB on an idle machine, under the bound the
// state floods have too (window_e2e_test.cpp). Under the sanitizer every small allocation carries
// redzones and freed ones wait in quarantine, which on a loaded machine adds tens of megabytes by
// itself: still far below what an unbounded queue takes.
#ifdef __SANITIZE_ADDRESS__
constexpr long kFloodGrowthLimitKib = 96 * 1024;
#else
constexpr long kFloodGrowthLimitKib = 32 * 1024;
#endif

const char kGoneLine[] = "the window system went away: ";

// The sanitizer build keeps freed memory out of use for a while (up to 256 MB), and a flood frees
// a lot: every X event read is a small allocation. Kept small, that does not hide what the
// program itself holds. Other builds ignore the variable.
std::pair<std::string, std::string> SmallSanitizerQuarantine() {
  const char* options = std::getenv("ASAN_OPTIONS");
  std::string value = options != nullptr ? options : "";
  if (!value.empty()) value += ":";
  return {"ASAN_OPTIONS", value + "quarantine_size_mb=4"};
}

std::string ExitRecord(int run) { return "exit_ms_run" + std::to_string(run); }

// One run of the program on a server of its own, with its window found.
class Session {
 public:
  void Start(const std::vector<std::pair<std::string, std::string>>& extra_environment = {}) {
    ASSERT_FALSE(xvfb_.Display().empty()) << "Xvfb did not start";
    ASSERT_FALSE(work_.path().empty());
    std::filesystem::copy_file(QUORVALE_CAT_BMP, work_.File("cat.bmp"));
    ChildLaunch launch;
    launch.program = QUORVALE_EXECUTABLE;
    launch.working_directory = work_.path();
    launch.set = {{"DISPLAY", xvfb_.Display()}};
    launch.set.insert(launch.set.end(), extra_environment.begin(), extra_environment.end());
    launch.unset = {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY"};
    launch.stderr_path = work_.File("stderr.txt");
    program_ = std::make_unique<ChildProcess>(launch);
    ASSERT_TRUE(program_->Started());
    probe_ = std::make_unique<XWindowProbe>(xvfb_.Display());
    ASSERT_TRUE(probe_->Connected());
    ASSERT_TRUE(probe_->WaitForWindowOf(program_->Pid(), kWindowTimeoutMs))
        << "no window; stderr: " << Stderr();
  }

  // Waits until the window shows picture.
  void WaitFor(const Pixels& picture, milliseconds timeout) const {
    const auto deadline = steady_clock::now() + timeout;
    while (steady_clock::now() < deadline) {
      if (probe_->Capture() == picture) return;
      std::this_thread::sleep_for(kPollInterval);
    }
    FAIL() << "the window never showed the expected picture; stderr: " << Stderr();
  }

  // Waits for the end, and records in the test's output how long it took.
  std::optional<int> WaitForExit(const std::string& record_as = "") {
    const auto asked = steady_clock::now();
    const std::optional<int> code = program_->WaitForExit(kEndTimeout);
    if (!record_as.empty()) {
      const auto took = std::chrono::duration_cast<milliseconds>(steady_clock::now() - asked);
      ::testing::Test::RecordProperty(record_as, std::to_string(took.count()));
    }
    return code;
  }
  std::string Stderr() const { return ReadFile(work_.File("stderr.txt")); }
  // The test's own connection goes first where the server is about to go: Xlib would end the
  // test process for a connection it loses.
  void DropProbe() { probe_.reset(); }

  XvfbServer& Server() { return xvfb_; }
  ChildProcess& Program() { return *program_; }
  XWindowProbe& Probe() { return *probe_; }

 private:
  XvfbServer xvfb_;
  ScratchFolder work_;
  std::unique_ptr<ChildProcess> program_;
  std::unique_ptr<XWindowProbe> probe_;
};

class ProgramLosingItsConnection : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto seed = LoadBmp(QUORVALE_CAT_BMP);
    ASSERT_TRUE(seed.has_value()) << QUORVALE_CAT_BMP;
    seeded_ = testing::Magnify(*seed, kMagnification);
    stepped_ = testing::Magnify(testing::CatMapStep(*seed), kMagnification);
  }

  // Starts a session and waits until its first frame is on the screen.
  void StartShowingTheSeed(
      Session& session,
      const std::vector<std::pair<std::string, std::string>>& extra_environment = {}) const {
    ASSERT_NO_FATAL_FAILURE(session.Start(extra_environment));
    ASSERT_NO_FATAL_FAILURE(session.WaitFor(seeded_, kSeedTimeout));
  }

  Pixels seeded_;
  Pixels stepped_;
};

TEST_F(ProgramLosingItsConnection, TheServerStoppingEndsItWithOneLineAndExitCodeOne) {
  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    Session session;
    ASSERT_NO_FATAL_FAILURE(StartShowingTheSeed(session));
    session.DropProbe();
    session.Server().Stop();
    EXPECT_EQ(session.WaitForExit(ExitRecord(run)), std::optional<int>(1))
        << "stderr: " << session.Stderr();
    EXPECT_TRUE(IsOneLineStartingWith(session.Stderr(), kGoneLine));
  }
}

TEST_F(ProgramLosingItsConnection, AClientKillingTheConnectionEndsItWithOneLineAndExitCodeOne) {
  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    Session session;
    ASSERT_NO_FATAL_FAILURE(StartShowingTheSeed(session));
    session.Probe().KillClient();
    EXPECT_EQ(session.WaitForExit(ExitRecord(run)), std::optional<int>(1))
        << "stderr: " << session.Stderr();
    EXPECT_TRUE(IsOneLineStartingWith(session.Stderr(), kGoneLine));
  }
}

// A window destroyed by someone else is the end of the program as a close request is: a clean
// teardown (the sanitizer build checks that everything was released), exit code 0, no output.
TEST_F(ProgramLosingItsConnection, AClientDestroyingTheWindowEndsItAsTheCloseRequestDoes) {
  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    Session session;
    ASSERT_NO_FATAL_FAILURE(StartShowingTheSeed(session));
    session.Probe().DestroyWindow();
    EXPECT_EQ(session.WaitForExit(ExitRecord(run)), std::optional<int>(0));
    EXPECT_EQ(session.Stderr(), "");
  }
}

TEST_F(ProgramLosingItsConnection, UnderAnInputFloodThePictureStepsMemoryStaysAndSigtermEndsIt) {
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    Session session;
    ASSERT_NO_FATAL_FAILURE(StartShowingTheSeed(session, {SmallSanitizerQuarantine()}));
    const std::optional<long> before = session.Program().ResidentKib();
    ASSERT_TRUE(before.has_value());
    InputFlood flood(session.Server().Display(), session.Probe().WindowId(), kFloodEventsPerSecond);
    ASSERT_TRUE(flood.Connected());
    // Whether or not the step shows, the memory and SIGTERM are checked too.
    session.WaitFor(stepped_, kStepTimeout);
    const std::optional<long> during = session.Program().ResidentKib();
    ASSERT_TRUE(during.has_value());
    RecordProperty("resident_kib_run" + std::to_string(run),
                   std::to_string(*before) + " -> " + std::to_string(*during));
    EXPECT_LT(*during - *before, kFloodGrowthLimitKib)
        << "resident memory grew from " << *before << " KiB to " << *during << " KiB";
    EXPECT_GT(flood.EventsSent(), kFloodEventsPerSecond);  // the flood ran for over a second
    session.Program().Signal(SIGTERM);
    EXPECT_EQ(session.WaitForExit(ExitRecord(run)), std::optional<int>(0))
        << "stderr: " << session.Stderr();
    EXPECT_EQ(session.Stderr(), "");
  }
}

// A display number no server has taken: neither its socket nor its lock file is there.
std::string DisplayWithNoServer() {
  for (int number = 917; number < 1000; ++number) {
    const std::string n = std::to_string(number);
    struct stat found;
    if (stat(("/tmp/.X11-unix/X" + n).c_str(), &found) != 0 &&
        stat(("/tmp/.X" + n + "-lock").c_str(), &found) != 0) {
      return ":" + n;
    }
  }
  return {};
}

// Runs the program a few times with environment set and expects exactly line on stderr and exit
// code 1 each time.
void ExpectStartToFailWith(const std::vector<std::pair<std::string, std::string>>& environment,
                           const std::string& line) {
  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    ScratchFolder work;
    std::filesystem::copy_file(QUORVALE_CAT_BMP, work.File("cat.bmp"));
    ChildLaunch launch;
    launch.program = QUORVALE_EXECUTABLE;
    launch.working_directory = work.path();
    launch.set = environment;
    launch.unset = {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"};
    launch.stderr_path = work.File("stderr.txt");
    ChildProcess program(launch);
    ASSERT_TRUE(program.Started());
    EXPECT_EQ(program.WaitForExit(kEndTimeout), std::optional<int>(1));
    EXPECT_EQ(ReadFile(work.File("stderr.txt")), line + "\n");
  }
}

// As under su or ssh: DISPLAY names a display, and there is no runtime directory.
TEST(ProgramWithADeadDisplay, SaysThereIsNoXServerThereInOneLine) {
  const std::string display = DisplayWithNoServer();
  ASSERT_FALSE(display.empty());
  ExpectStartToFailWith({{"DISPLAY", display}}, "cannot open a window: no X server at " + display);
}

TEST(ProgramWithADeadDisplay, WaylandAskedForWithoutARuntimeDirectoryIsOneLine) {
  const std::string display = DisplayWithNoServer();
  ASSERT_FALSE(display.empty());
  ExpectStartToFailWith({{"DISPLAY", display}, {"SDL_VIDEODRIVER", "wayland"}},
                        "cannot open a window: no Wayland session (XDG_RUNTIME_DIR is not set)");
}

}  // namespace
}  // namespace quorvale::e2e
