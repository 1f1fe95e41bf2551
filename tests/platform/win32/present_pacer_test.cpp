// The pacing of a window's presents, on a fake clock: where each present goes out for a given
// pattern of rendering times, oversleeping and refresh rates; and which presents are paced at all.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/common/presentation.h"
#include "platform/seams/pacer_seam.h"
#include "platform/seams/presentation_seam.h"
#include "platform/win32/present_pacer.h"
#include "tests/platform/win32/window_test_fixture.h"

namespace quorvale::win32_test {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// Refresh n of a schedule at hz that started at 0: whole nanoseconds, never a rounded period added
// up n times.
constexpr nanoseconds Refresh(std::int64_t n, int hz = 60) {
  return nanoseconds(n * 1'000'000'000 / hz);
}

// A clock that moves only when the pacer sleeps or the "program" renders, and a sleep that wakes
// a fixed time late, as a real one may.
struct FakeClock {
  nanoseconds now{1'000'000'000};
  nanoseconds oversleep{0};
  int sleeps = 0;

  seams::PacerClock AsPacerClock() {
    return {[this] { return now; },
            [this](nanoseconds until) {
              ++sleeps;
              if (until > now) now = until + oversleep;
            }};
  }
};

class FakePacerClock : public ::testing::Test {
 protected:
  void SetUp() override { seams::SetPacerClock(clock_.AsPacerClock()); }
  void TearDown() override { seams::SetPacerClock({}); }
  FakeClock clock_;
};

struct PacingCase {
  std::string name;
  int reported_hz;
  nanoseconds oversleep;
  std::vector<nanoseconds> render_times;  // before each present after the first
  std::vector<nanoseconds> expected;      // when each present goes out, from the first one

  friend void PrintTo(const PacingCase& c, std::ostream* out) { *out << c.name; }
};

class Pacing : public FakePacerClock, public ::testing::WithParamInterface<PacingCase> {};

TEST_P(Pacing, PresentsGoOutOnTheSchedule) {
  const PacingCase& c = GetParam();
  clock_.oversleep = c.oversleep;
  win32::PresentPacer pacer;
  pacer.WaitForRefresh(c.reported_hz);
  const nanoseconds start = clock_.now;
  std::vector<nanoseconds> shown{nanoseconds{0}};
  for (nanoseconds render : c.render_times) {
    clock_.now += render;
    pacer.WaitForRefresh(c.reported_hz);
    shown.push_back(clock_.now - start);
  }
  EXPECT_EQ(shown, c.expected);
}

constexpr nanoseconds kRender = milliseconds(2);
constexpr nanoseconds kLate = milliseconds(50);  // three periods and then some
constexpr nanoseconds kOversleep = microseconds(300);
const nanoseconds kNone{0};

// The first n + 1 refreshes of a schedule at hz that starts at from, each woken late by oversleep.
std::vector<nanoseconds> Refreshes(std::int64_t n, int hz = 60, nanoseconds from = kNone,
                                   nanoseconds oversleep = kNone) {
  std::vector<nanoseconds> times{from};
  for (std::int64_t i = 1; i <= n; ++i) times.push_back(from + Refresh(i, hz) + oversleep);
  return times;
}

std::vector<nanoseconds> Joined(std::vector<nanoseconds> a, const std::vector<nanoseconds>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

INSTANTIATE_TEST_SUITE_P(
    Schedules, Pacing,
    ::testing::Values(
        // Rendering time is absorbed by the wait: one period apart, not period + render.
        PacingCase{"OnePeriodApart", 60, kNone, std::vector(4, kRender), Refreshes(4)},
        // A sleep that wakes late does not push the refreshes after it.
        PacingCase{"OversleepDoesNotDrift", 60, kOversleep, std::vector(4, kRender),
                   Refreshes(4, 60, kNone, kOversleep)},
        // A present after its refresh goes at once, and the schedule starts again from it: the
        // ones after it keep a period apart.
        PacingCase{"ALateFrameGivesNoBurst",
                   60,
                   kNone,
                   {kRender, kLate, kRender, kRender, kRender},
                   Joined(Refreshes(1), Refreshes(3, 60, Refresh(1) + kLate))},
        // Sixty refreshes at 60 Hz take exactly a second.
        PacingCase{"RoundingDoesNotAddUp", 60, kNone, std::vector(60, kRender), Refreshes(60)},
        PacingCase{"ZeroHertzMeansSixty", 0, kNone, std::vector(3, kRender), Refreshes(3, 60)},
        PacingCase{"OneHundredFortyFourHertz", 144, kNone, std::vector(3, kRender),
                   Refreshes(3, 144)}),
    [](const auto& test_case) { return test_case.param.name; });

TEST(RefreshRate, ADisplayThatReportsNothingCountsAsSixtyHertz) {
  EXPECT_EQ(win32::RefreshRateOrDefault(0), 60);
  EXPECT_EQ(win32::RefreshRateOrDefault(-1), 60);
  EXPECT_EQ(win32::RefreshRateOrDefault(144), 144);
}

TEST_F(FakePacerClock, AChangeOfRateStartsTheScheduleAgain) {
  win32::PresentPacer pacer;
  pacer.WaitForRefresh(60);
  const nanoseconds start = clock_.now;
  clock_.now += kRender;
  pacer.WaitForRefresh(144);  // at once, the first of the new schedule
  EXPECT_EQ(clock_.now - start, kRender);
  clock_.now += kRender;
  pacer.WaitForRefresh(144);
  EXPECT_EQ(clock_.now - start, kRender + Refresh(1, 144));
}

// Through the presentation registry: a window's target waits, the headless sink never does.
class PacedPresenting : public WindowLayerTest {
 protected:
  void SetUp() override {
    WindowLayerTest::SetUp();
    seams::SetPacerClock(clock_.AsPacerClock());
  }
  void TearDown() override {
    seams::SetPacerClock({});
    seams::ForgetHeadlessFrames();
    WindowLayerTest::TearDown();
  }

  static void PresentTimes(HWND window, int times) {
    const std::vector<std::uint32_t> pixels(16 * 16, 0x123456);
    for (int i = 0; i < times; ++i) {
      ASSERT_TRUE(platform::PresentFrame(window, {pixels.data(), 16, 16, 16}));
    }
  }

  FakeClock clock_;
};

TEST_F(PacedPresenting, TheHeadlessSinkIsNeverPaced) {
  const nanoseconds before = clock_.now;
  ASSERT_NO_FATAL_FAILURE(PresentTimes(reinterpret_cast<HWND>(0x1234), 5));
  EXPECT_EQ(clock_.sleeps, 0);
  EXPECT_EQ(clock_.now, before);
}

// The offscreen driver reports no refresh rate, so a window there is held to 60 Hz.
TEST_F(PacedPresenting, AShownWindowPresentsOncePerRefresh) {
  RegisterTestClass();
  const HWND window = MakeWindow();
  ASSERT_NE(window, nullptr);
  ShowWindow(window, SW_SHOW);
  const nanoseconds before = clock_.now;
  ASSERT_NO_FATAL_FAILURE(PresentTimes(window, 5));
  EXPECT_EQ(clock_.sleeps, 4);
  EXPECT_EQ(clock_.now - before, Refresh(4));
}

TEST_F(PacedPresenting, AHiddenWindowIsHeldToTheSameRate) {
  RegisterTestClass();
  const HWND window = MakeWindow();
  ASSERT_NE(window, nullptr);
  const nanoseconds before = clock_.now;
  ASSERT_NO_FATAL_FAILURE(PresentTimes(window, 3));
  EXPECT_EQ(clock_.sleeps, 2);
  EXPECT_EQ(clock_.now - before, Refresh(2));
}

}  // namespace
}  // namespace quorvale::win32_test
