// quorvale-frames' period.webp, read back with libwebp's own animation decoder: every frame is
// the window's frame of its step, bit for bit, shown for a quarter of a second, with the first
// and the last held for a second; it covers the steps the sheet covers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "tests/support/bmp_writer.h"
#include "tests/support/map_facts.h"
#include "tests/support/pixels.h"
#include "tests/tools/animation_reader.h"
#include "tests/tools/cat_folder.h"
#include "tests/tools/frames_output.h"
#include "tests/tools/run_tool.h"

namespace quorvale::testing {
namespace {

namespace fs = std::filesystem;

class PeriodWebpTest : public CatFolderTest {
 protected:
  // A finished run into ./frames, and its animation.
  Animation RunAndDecode(int steps) const {
    Run({"--steps", std::to_string(steps)});
    return DecodeWebp(Out() / "period.webp");
  }
};

TEST_F(PeriodWebpTest, TheWholePeriodDecodesToTheWindowsFramesBitForBit) {
  const Animation animation = RunAndDecode(kWindowPeriod);
  ASSERT_TRUE(animation.decoded);
  EXPECT_TRUE(animation.animated);
  EXPECT_EQ(animation.loop_count, 0u) << "it should play for ever";
  ASSERT_EQ(animation.frames.size(), 97u);
  for (int step = 0; step <= kWindowPeriod; ++step) {
    const Pixels frame = ReadPicture(Out() / FrameName(step));
    ASSERT_EQ(frame.width, 512);
    EXPECT_EQ(Difference(animation.frames[step], frame, "period-webp-" + FrameName(step)), "");
  }
  // An oracle apart from the tool's own frames: the seed and one exact step of the map.
  const Pixels cat = ReadPicture(QUORVALE_CAT_BMP);
  EXPECT_EQ(Difference(animation.frames[0], Magnify(cat, 4), "period-webp-seed"), "");
  EXPECT_EQ(Difference(animation.frames[1], Magnify(CatMapStep(cat), 4), "period-webp-step-1"), "");
  EXPECT_EQ(animation.ends_ms, ExpectedEnds(97));
  EXPECT_EQ(animation.ends_ms.back(), 1000 + 95 * 250 + 1000);
}

struct Length {
  int steps;
  int frames;  // in the animation
};

void PrintTo(const Length& c, std::ostream* os) { *os << c.steps << " steps"; }

class PeriodLengthTest : public PeriodWebpTest, public ::testing::WithParamInterface<Length> {};

// The shortest animation holds both of its frames; a run past the period stops where the sheet
// does.
TEST_P(PeriodLengthTest, HoldsTheFirstAndLastFramesAndStopsWithThePeriod) {
  const Animation animation = RunAndDecode(GetParam().steps);
  ASSERT_TRUE(animation.decoded);
  EXPECT_TRUE(animation.animated);
  ASSERT_EQ(animation.frames.size(), static_cast<std::size_t>(GetParam().frames));
  EXPECT_EQ(animation.ends_ms, ExpectedEnds(GetParam().frames));
  const int last = GetParam().frames - 1;
  EXPECT_EQ(Difference(animation.frames[last], ReadPicture(Out() / FrameName(last)),
                       "period-webp-last-" + std::to_string(GetParam().steps)),
            "");
}

INSTANTIATE_TEST_SUITE_P(Lengths, PeriodLengthTest,
                         ::testing::Values(Length{1, 2}, Length{2, 3}, Length{120, 97}),
                         [](const auto& test) {
                           return std::to_string(test.param.steps) + "Steps";
                         });

// Steps that look like the one before are one longer frame, so a picture that never changes, like
// a run of step 0 alone, is a still picture of its one frame.
TEST_F(PeriodWebpTest, OneFrameOrOneLookIsAStillPicture) {
  WriteBmp24((folder_.path() / "flat.bmp").string(),
             Filled(kWindowMapSize, kWindowMapSize, 0xFF3366CCu));
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--steps", "0"},
        std::vector<std::string>{"--picture", "flat.bmp", "--steps", "5"}}) {
    const std::string shown = args[0] + " " + args.back();
    const ToolRun run = RunTool(QUORVALE_FRAMES_EXE, args, folder_.path());
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const Animation still = DecodeWebp(Out() / "period.webp");
    ASSERT_TRUE(still.decoded) << shown;
    EXPECT_FALSE(still.animated) << shown;
    ASSERT_EQ(still.frames.size(), 1u) << shown;
    EXPECT_EQ(Difference(still.frames[0], ReadPicture(Out() / "step-000.png"), "period-webp-still"),
              "")
        << shown;
  }
}

// Replaced as the tool's own file, but never through a link a user planted in its place.
TEST_F(PeriodWebpTest, ALinkInPlaceOfAnEarlierRunsAnimationIsRefused) {
  ASSERT_TRUE(RunAndDecode(1).decoded);
  std::ofstream(folder_.path() / "victim.txt") << "the user's own words\n";
  fs::remove(Out() / "period.webp");
  fs::create_symlink("../victim.txt", Out() / "period.webp");
  const auto before = Snapshot(folder_.path());
  const ToolRun run = RunTool(QUORVALE_FRAMES_EXE, {"--steps", "1"}, folder_.path());
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err,
            "frames/period.webp: is a link, not a file this tool wrote; move it out of "
            "the way\n");
  EXPECT_EQ(Snapshot(folder_.path()), before);
}

}  // namespace
}  // namespace quorvale::testing
