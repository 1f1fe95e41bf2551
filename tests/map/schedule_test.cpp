// When the map steps: only in frames whose clock reading is more than kIterationIntervalMs past
// the seed or the last step, at most once per frame, across a wrap of the 32-bit clock.
#include <gtest/gtest.h>

#include "gfx/globals.h"
#include "map/renderer.h"
#include "tests/support/device_fixture.h"
#include "tests/support/map_facts.h"

namespace quorvale::testing {
namespace {

class ScheduleTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    seed_ = RandomOpaquePixels(kWindowMapSize, kWindowMapSize, 3);
    Start(seed_);
  }

  // How many steps the shown picture is past the seed, found by stepping the seed until it matches.
  int StepsShown() const {
    const Pixels shown = RenderTarget(static_cast<int>(g_CurrentIndex));
    Pixels expected = seed_;
    for (int steps = 0; steps <= 4; ++steps, expected = CatMapStep(expected)) {
      if (shown == expected) return steps;
    }
    return -1;
  }

  Pixels seed_;
};

TEST_F(ScheduleTest, TheFirstFrameSeedsAndDoesNotStepThoughTheClockIsFarFromZero) {
  FrameAt(0x80000000u);
  EXPECT_FALSE(g_bFirstFrame);
  EXPECT_EQ(g_CurrentIndex, 0u);
  EXPECT_EQ(g_LastIterationTime, 0x80000000u);
  EXPECT_EQ(StepsShown(), 0);
  EXPECT_EQ(Difference(Presented(), OpaqueRgb(Magnify(seed_, 4)), "first-frame"), "");
}

struct Timeline {
  const char* name;
  DWORD seed_time;
  std::vector<DWORD> later_frames;
  std::vector<int> steps_after_each;
};

class ScheduleTimeline : public ScheduleTest, public ::testing::WithParamInterface<Timeline> {};

TEST_P(ScheduleTimeline, StepsOnlyWhenMoreThanTheIntervalHasPassed) {
  const Timeline& timeline = GetParam();
  FrameAt(timeline.seed_time);
  for (std::size_t k = 0; k < timeline.later_frames.size(); ++k) {
    FrameAt(timeline.later_frames[k]);
    EXPECT_EQ(StepsShown(), timeline.steps_after_each[k]) << "frame " << k + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Clock, ScheduleTimeline,
    ::testing::Values(
        // 3000 ms is not more than 3000 ms: the step comes at the fourth frame, not the third.
        Timeline{"SecondApart",
                 5000,
                 {6000, 7000, 8000, 9000, 10000, 11000, 12000, 13000},
                 {0, 0, 0, 1, 1, 1, 1, 2}},
        Timeline{"ExactlyTheInterval", 5000, {8000, 8001}, {0, 1}},
        // The counter wraps from 0xFFFFFFFF to 0 between frames: 1 + 2999 ms is 3000 ms.
        Timeline{"ClockWraps", 0xFFFFFFFFu, {2998, 2999, 3000}, {0, 0, 1}},
        // After a stall of any length exactly one step follows, and the interval restarts.
        Timeline{
            "LongStall", 1000, {1000 + 3'600'000, 1000 + 3'600'001, 1000 + 3'603'001}, {1, 1, 2}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(ScheduleTest, AfterTwoStepsTheFirstTargetShowsTheMapAppliedTwice) {
  FrameAt(0);
  FrameAt(3001);
  FrameAt(6002);
  EXPECT_EQ(g_CurrentIndex, 0u);
  EXPECT_EQ(Difference(RenderTarget(0), CatMapStep(CatMapStep(seed_)), "two-steps"), "");
  EXPECT_EQ(Difference(Presented(), CurrentTarget(), "two-steps-shown"), "");
}

// After a restart the next frame seeds again and counts the interval from there, even from the
// other target and with the clock well past the interval.
TEST_F(ScheduleTest, ARestartSeedsTheNextFrameAndTheScheduleStartsFromIt) {
  FrameAt(0);
  FrameAt(3001);
  ASSERT_EQ(g_CurrentIndex, 1u);
  RestartMap();
  FrameAt(9000);
  EXPECT_EQ(g_CurrentIndex, 0u);
  EXPECT_EQ(g_LastIterationTime, 9000u);
  EXPECT_EQ(StepsShown(), 0);
  FrameAt(12000);
  EXPECT_EQ(StepsShown(), 0);
  FrameAt(12001);
  EXPECT_EQ(StepsShown(), 1);
}

}  // namespace
}  // namespace quorvale::testing
