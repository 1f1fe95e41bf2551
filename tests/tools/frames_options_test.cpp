// quorvale-frames' options for what the files show: --fps, --scale, --from and --label, each with
// a table of the values it refuses, and --version.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>

#include "tests/support/bmp_writer.h"
#include "tests/support/map_facts.h"
#include "tests/support/pixels.h"
#include "tests/tools/animation_reader.h"
#include "tests/tools/cat_folder.h"
#include "tests/tools/cat_golden_hashes.h"
#include "tests/tools/frames_output.h"
#include "tests/tools/run_tool.h"

namespace quorvale::testing {
namespace {

namespace fs = std::filesystem;

struct Refused {
  std::string name;
  std::vector<std::string> args;
  std::string line;  // the whole of stderr, without its newline
};

void PrintTo(const Refused& c, std::ostream* os) { *os << c.name; }

class RefusedValueTest : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedValueTest, NamesTheOptionAndItsRangeInOneLineAndWritesNothing) {
  const ScratchFolder folder;
  fs::copy_file(QUORVALE_CAT_BMP, folder.path() / "cat.bmp");
  const ToolRun run = RunTool(QUORVALE_FRAMES_EXE, GetParam().args, folder.path());
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, GetParam().line + "\n");
  EXPECT_EQ(Names(folder.path()), std::set<std::string>{"cat.bmp"});
}

auto CaseName = [](const auto& test) { return test.param.name; };

// --fps VALUE, refused with the option's range.
Refused Fps(const std::string& name, const std::string& value) {
  return {name,
          {"--fps=" + value},
          "--fps: expected frames a second from 0.1 to 50, such as 4 or 2.5, not '" + value + "'"};
}

INSTANTIATE_TEST_SUITE_P(
    Fps, RefusedValueTest,
    ::testing::Values(Fps("Zero", "0"), Fps("BelowTheSlowest", "0.09"),
                      Fps("AboveTheFastest", "50.1"), Fps("Negative", "-1"), Fps("Word", "fast"),
                      Fps("TrailingPoint", "4."), Fps("LeadingPoint", ".5"), Fps("Exponent", "1e1"),
                      Fps("Infinity", "inf"), Fps("NotANumber", "nan"), Fps("Empty", ""),
                      Fps("Space", " 4"), Fps("Comma", "2,5"), Fps("TwoPoints", "1.2.3"),
                      Refused{"NoValue", {"--fps"}, "--fps: expected a value; see --help"}),
    CaseName);

Refused Scale(const std::string& name, const std::string& value) {
  return {name,
          {"--scale", value},
          "--scale: expected 1, 2, 3 or 4 (128 to 512 pixels a side), not '" + value + "'"};
}

INSTANTIATE_TEST_SUITE_P(Scale, RefusedValueTest,
                         ::testing::Values(Scale("Zero", "0"), Scale("Five", "5"),
                                           Scale("Fraction", "2.5"), Scale("Negative", "-2"),
                                           Scale("Pixels", "512"), Scale("Word", "big"),
                                           Scale("Empty", ""),
                                           Scale("TooManyDigits", "99999999999999999999")),
                         CaseName);

Refused Size(const std::string& name, const std::string& value) {
  return {name,
          {"--size", value},
          "--size: expected a whole number from 2 to 2048, the map's side in pixels, not '" +
              value + "'"};
}

INSTANTIATE_TEST_SUITE_P(
    Size, RefusedValueTest,
    ::testing::Values(Size("One", "1"), Size("Zero", "0"), Size("PastTheLargest", "2049"),
                      Size("Negative", "-5"), Size("Fraction", "12.5"), Size("Word", "large"),
                      Size("Empty", ""), Size("TooManyDigits", "99999999999999999999"),
                      Refused{"NoValue", {"--size"}, "--size: expected a value; see --help"}),
    CaseName);

// The scales follow the size, whichever of the two comes first.
INSTANTIATE_TEST_SUITE_P(
    ScaleOfASize, RefusedValueTest,
    ::testing::Values(
        Refused{"PastTheLargestFor101",
                {"--scale", "6", "--size", "101"},
                "--scale: expected 1 to 5 (101 to 505 pixels a side), not '6'"},
        Refused{"PastTheLargestFor200",
                {"--size", "200", "--scale", "3"},
                "--scale: expected 1 or 2 (200 to 400 pixels a side), not '3'"},
        Refused{"OnlyOneFor1000",
                {"--size", "1000", "--scale", "2"},
                "--scale: expected 1 (1000 pixels a side), not '2'"},
        Refused{"ZeroFor2",
                {"--size", "2", "--scale=0"},
                "--scale: expected 1 to 256 (2 to 512 pixels a side), not '0'"},
        // No band within a third of 8 pixels holds a readable label.
        Refused{"LabelOnAFrameTooSmall",
                {"--size", "8", "--scale", "1", "--label"},
                "--label: frames of 8 pixels a side have no room for a readable label; give a "
                "larger --scale"},
        // The map's period for 101 is 25, the default last step.
        Refused{"FromPastTheDefaultLastStepFor101",
                {"--size", "101", "--from", "26"},
                "--from: expected a whole number of steps from 0 to the last step (--steps 25), "
                "not '26'"}),
    CaseName);

std::string FromLine(const std::string& last, const std::string& value) {
  return "--from: expected a whole number of steps from 0 to the last step (--steps" + last +
         "), not '" + value + "'";
}

// A --from past --steps is refused whichever comes first.
INSTANTIATE_TEST_SUITE_P(
    From, RefusedValueTest,
    ::testing::Values(
        Refused{"Negative", {"--from", "-1"}, FromLine("", "-1")},
        Refused{"Word", {"--from", "start"}, FromLine("", "start")},
        Refused{"Fraction", {"--from=1.5"}, FromLine("", "1.5")},
        Refused{"PastTheLimit", {"--from", "10000"}, FromLine("", "10000")},
        Refused{"PastTheDefaultLastStep", {"--from", "97"}, FromLine(" 96", "97")},
        Refused{"PastTheLastStep", {"--from", "5", "--steps", "3"}, FromLine(" 3", "5")},
        Refused{"PastTheLastStepGivenFirst", {"--steps", "3", "--from", "4"}, FromLine(" 3", "4")}),
    CaseName);

// The flags take no value: "--label=no" would otherwise turn labels on.
INSTANTIATE_TEST_SUITE_P(
    Flags, RefusedValueTest,
    ::testing::Values(
        Refused{"LabelNo", {"--label=no"}, "--label: takes no value, not 'no'"},
        Refused{"LabelEmpty", {"--label="}, "--label: takes no value, not ''"},
        Refused{"VersionValue", {"--version=2"}, "--version: takes no value, not '2'"},
        Refused{"LabelAsAValue", {"--label", "yes"}, "unexpected argument 'yes'; see --help"}),
    CaseName);

TEST(VersionTest, PrintsTheOneVersionNumberAndWritesNothing) {
  const ScratchFolder folder;
  const ToolRun run = RunTool(QUORVALE_FRAMES_EXE, {"--version"}, folder.path());
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, std::string("quorvale-frames ") + QUORVALE_VERSION + "\n");
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(fs::is_empty(folder.path()));
}

class FramesOptionTest : public CatFolderTest {};

struct Rate {
  const char* fps;
  double frame_ms;
  double held_ms;  // the first and the last: a second, or a frame when that is longer
};

void PrintTo(const Rate& c, std::ostream* os) { *os << c.fps << " a second"; }

// When each frame ends, rounded to unit_ms from the start, so that no rounding adds up.
std::vector<int> Ends(const Rate& rate, int frames, int unit_ms) {
  const auto start = [&](int i) { return i == 0 ? 0.0 : rate.held_ms + (i - 1) * rate.frame_ms; };
  std::vector<int> ends;
  for (int i = 0; i < frames; ++i) {
    const double end = i + 1 < frames ? start(i + 1) : start(i) + rate.held_ms;
    ends.push_back(static_cast<int>(std::lround(end / unit_ms)) * unit_ms);
  }
  return ends;
}

class FpsTest : public FramesOptionTest, public ::testing::WithParamInterface<Rate> {};

TEST_P(FpsTest, BothAnimationsPlayAtTheRateWithTheEndsHeld) {
  Run({"--steps", "4", "--fps", GetParam().fps});
  const Animation webp = DecodeWebp(Out() / "period.webp");
  const GifFile gif = DecodeGif(Out() / "period.gif");
  ASSERT_TRUE(webp.decoded && gif.animation.decoded);
  EXPECT_EQ(webp.ends_ms, Ends(GetParam(), 5, 1));
  EXPECT_EQ(gif.animation.ends_ms, Ends(GetParam(), 5, 10)) << "in hundredths of a second";
  ASSERT_EQ(gif.animation.frames.size(), 5u);
  EXPECT_EQ(Difference(gif.animation.frames[4], Frame(4), "fps-gif-last"), "");
}

INSTANTIATE_TEST_SUITE_P(Rates, FpsTest,
                         ::testing::Values(Rate{"10", 100, 1000}, Rate{"3", 1000.0 / 3, 1000},
                                           Rate{"50", 20, 1000}, Rate{"0.5", 2000, 2000},
                                           Rate{"0.1", 10000, 10000}),
                         [](const auto& test) {
                           std::string name = test.param.fps;
                           for (char& c : name) c = c == '.' ? '_' : c;
                           return "Fps" + name;
                         });

class ScaleTest : public FramesOptionTest, public ::testing::WithParamInterface<int> {};

// Point-sampled as the window samples the state: each texel a block of scale x scale.
TEST_P(ScaleTest, FramesAndAnimationsAre128TimesTheScaleASide) {
  const int scale = GetParam();
  Run({"--steps", "1", "--scale", std::to_string(scale)});
  const Animation webp = DecodeWebp(Out() / "period.webp");
  const GifFile gif = DecodeGif(Out() / "period.gif");
  ASSERT_TRUE(webp.decoded && gif.animation.decoded);
  ASSERT_EQ(webp.frames.size(), 2u);
  ASSERT_EQ(gif.animation.frames.size(), 2u);
  for (int step = 0; step <= 1; ++step) {
    const Pixels expected = Magnify(CatAfter(step), scale);
    const std::string name = "scale-" + std::to_string(scale) + "-step-" + std::to_string(step);
    EXPECT_EQ(Difference(Frame(step), expected, name + "-png"), "");
    EXPECT_EQ(Difference(webp.frames[step], expected, name + "-webp"), "");
    EXPECT_EQ(Difference(gif.animation.frames[step], expected, name + "-gif"), "");
  }
  // The sheet shows the states themselves, whatever the scale.
  const Pixels sheet = ReadPicture(Out() / "sheet.png");
  EXPECT_TRUE(FindTile(sheet, CatAfter(1)).has_value());
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaleTest, ::testing::Values(1, 2, 3),
                         [](const auto& test) { return "Scale" + std::to_string(test.param); });

std::set<std::string> RunNames(int from, int last) {
  std::set<std::string> names = {".quorvale-frames", "sheet.png", "period.webp", "period.gif",
                                 "steps.tsv"};
  for (int step = from; step <= last; ++step) names.insert(FrameName(step));
  return names;
}

// The steps before --from are rendered, for the map to get there, but written nowhere; the
// return is still found against step 0.
TEST_F(FramesOptionTest, FromWritesOnlyTheStepsFromThereOn) {
  const ToolRun run = Run({"--from", "90", "--steps", "100"});
  EXPECT_EQ(run.out.rfind("wrote 11 frames (steps 90 to 100), sheet.png, ", 0), 0u) << run.out;
  EXPECT_EQ(LastLine(run.out), "returns at step " + std::to_string(kWindowPeriod));
  EXPECT_EQ(Names(Out()), RunNames(90, 100));
  EXPECT_EQ(Difference(Frame(90), Magnify(CatAfter(90), 4), "from-step-090"), "");

  const std::vector<StepRow> table = ReadStepTable(Out() / "steps.tsv");
  ASSERT_EQ(table.size(), 11u);
  for (int row = 0; row < 11; ++row) EXPECT_EQ(table[row].step, 90 + row);
  EXPECT_EQ(table[6].sha256, kCatGoldenSteps[0].sha256) << "step 96 is the cat again";
  EXPECT_DOUBLE_EQ(table[6].in_place, 1.0);

  const Animation webp = DecodeWebp(Out() / "period.webp");
  const GifFile gif = DecodeGif(Out() / "period.gif");
  ASSERT_EQ(webp.frames.size(), 11u);
  ASSERT_EQ(gif.animation.frames.size(), 11u);
  EXPECT_EQ(Difference(webp.frames[0], Frame(90), "from-webp-first"), "");
  EXPECT_EQ(Difference(gif.animation.frames[10], Frame(100), "from-gif-last"), "");
  EXPECT_EQ(gif.animation.ends_ms, ExpectedEnds(11));
  // Eleven tiles: a row of ten and one more.
  const Pixels sheet = ReadPicture(Out() / "sheet.png");
  EXPECT_EQ(sheet.width, 8 + 10 * (kWindowMapSize + 8));
  EXPECT_EQ(sheet.height, 8 + 2 * (kWindowMapSize + 22 + 8));
  const auto first_tile = FindTile(sheet, CatAfter(90));
  ASSERT_TRUE(first_tile.has_value());
  EXPECT_EQ(first_tile->x, 8);
  EXPECT_EQ(first_tile->y, 8);
}

// One period from --from on: the sheet and the animations stop 96 steps after it.
TEST_F(FramesOptionTest, FromCutsTheSheetAndTheAnimationsAtAPeriodAfterIt) {
  const ToolRun run = Run({"--from", "5", "--steps", "102", "--scale", "1"});
  EXPECT_NE(run.out.find("sheet.png (steps 5 to 101), period.webp (steps 5 to 101), period.gif "
                         "(steps 5 to 101) and steps.tsv"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(DecodeWebp(Out() / "period.webp").frames.size(), 97u);
  EXPECT_EQ(DecodeGif(Out() / "period.gif").animation.frames.size(), 97u);
  EXPECT_TRUE(fs::exists(Out() / "step-102.png"));
}

// Where two frames differ, as the box around those pixels; empty when they are equal.
struct Box {
  int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
  int width() const { return right < left ? 0 : right - left + 1; }
  int height() const { return bottom < top ? 0 : bottom - top + 1; }
};

Box WhereTheyDiffer(const Pixels& a, const Pixels& b) {
  Box box;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      if (a.At(x, y) == b.At(x, y)) continue;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
             std::max(box.bottom, y)};
    }
  }
  return box;
}

// The label is in the animations alone, in a small band at the top left; "of 96" is added once
// the run has seen the picture come back.
TEST_F(FramesOptionTest, LabelMarksTheAnimationsFramesButNotThePngs) {
  Run({"--steps", std::to_string(kWindowPeriod), "--label"});
  EXPECT_EQ(Difference(Frame(48), Magnify(CatAfter(48), 4), "label-png-48"), "");
  const Animation period = DecodeWebp(Out() / "period.webp");
  ASSERT_EQ(period.frames.size(), 97u);
  std::vector<Box> boxes;
  for (const int step : {5, 47, 48}) {
    boxes.push_back(WhereTheyDiffer(period.frames[step], Frame(step)));
    const Box& box = boxes.back();
    EXPECT_GT(box.width(), 0) << "no label at step " << step;
    EXPECT_LT(box.left, 8) << step;
    EXPECT_LT(box.top, 8) << step;
    EXPECT_LT(box.right, 256) << step;
    EXPECT_LT(box.bottom, 40) << step;
  }
  EXPECT_GT(WhereTheyDiffer(period.frames[47], period.frames[48]).width(), 0);
  const GifFile gif = DecodeGif(Out() / "period.gif");
  EXPECT_EQ(gif.animation.frames.size(), 97u);

  // The same step of a run too short to see the return has no period to name.
  const ScratchFolder short_run;
  fs::copy_file(QUORVALE_CAT_BMP, short_run.path() / "cat.bmp");
  ASSERT_EQ(RunTool(QUORVALE_FRAMES_EXE, {"--steps", "10", "--label"}, short_run.path()).exit_code,
            0);
  const Animation unknown = DecodeWebp(short_run.path() / "frames" / "period.webp");
  ASSERT_EQ(unknown.frames.size(), 11u);
  const Box without_period = WhereTheyDiffer(unknown.frames[5], Frame(5));
  EXPECT_GT(without_period.width(), 0);
  EXPECT_LT(without_period.width(), boxes[0].width()) << "'step 5' against 'step 5 of 96'";
}

// A 2 x 2 tiling of a 64 x 64 picture is back at step 48, the map's period for 64: the labels
// count to 48 and the animations end there.
class TiledPictureTest : public FramesOptionTest {
 protected:
  void SetUp() override {
    const Pixels tile = RandomOpaquePixels(64, 64, 6464);
    Pixels tiled = Filled(kWindowMapSize, kWindowMapSize);
    for (int y = 0; y < kWindowMapSize; ++y) {
      for (int x = 0; x < kWindowMapSize; ++x) tiled.At(x, y) = tile.At(x % 64, y % 64);
    }
    WriteBmp24((folder_.path() / "cat.bmp").string(), tiled);
  }
};

TEST_F(TiledPictureTest, TheAnimationsEndWhereThePictureIsBack) {
  const ToolRun run = Run({"--steps", std::to_string(kWindowPeriod), "--label", "--scale", "1"});
  EXPECT_EQ(LastLine(run.out), "returns at step " + std::to_string(kWindowPeriod / 2) +
                                   "; the map's period for " + std::to_string(kWindowMapSize) +
                                   " is " + std::to_string(kWindowPeriod));
  EXPECT_NE(run.out.find("sheet.png (steps 0 to 48), period.webp (steps 0 to 48), period.gif "
                         "(steps 0 to 48) and steps.tsv"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(DecodeWebp(Out() / "period.webp").frames.size(), 49u);
  EXPECT_EQ(DecodeGif(Out() / "period.gif").animation.frames.size(), 49u);
  EXPECT_TRUE(fs::exists(Out() / "step-096.png")) << "the frames go on";
}

// Past the period a step is counted within it: step 50 is step 2 again, label and all.
TEST_F(TiledPictureTest, ALabelPastThePeriodCountsWithinIt) {
  Run({"--steps", "48", "--label", "--scale", "1", "--out", "early"});
  Run({"--from", "50", "--steps", "52", "--label", "--scale", "1", "--out", "late"});
  const Animation early = DecodeWebp(folder_.path() / "early" / "period.webp");
  const Animation late = DecodeWebp(folder_.path() / "late" / "period.webp");
  ASSERT_EQ(early.frames.size(), 49u);
  ASSERT_EQ(late.frames.size(), 3u);
  EXPECT_EQ(Difference(late.frames[0], early.frames[2], "label-step-50-as-2"), "");
}

// A picture back at step 1 never changes: one still frame, labelled or not.
TEST_F(FramesOptionTest, AStillPictureIsOneFrameWithItsLabel) {
  WriteBmp24((folder_.path() / "flat.bmp").string(),
             Filled(kWindowMapSize, kWindowMapSize, 0xFF3366CCu));
  Run({"--picture", "flat.bmp", "--steps", "5", "--label"});
  const Animation webp = DecodeWebp(Out() / "period.webp");
  const GifFile gif = DecodeGif(Out() / "period.gif");
  ASSERT_TRUE(webp.decoded && gif.animation.decoded);
  EXPECT_FALSE(webp.animated);
  EXPECT_FALSE(gif.animation.animated);
  ASSERT_EQ(webp.frames.size(), 1u);
  ASSERT_EQ(gif.animation.frames.size(), 1u);
  EXPECT_GT(WhereTheyDiffer(webp.frames[0], Frame(0)).width(), 0) << "no label";
}

struct LabelSide {
  const char* name;
  std::vector<std::string> args;
  int side;  // of the frames
  int step;  // the frame looked at, of a run to twice that
};

void PrintTo(const LabelSide& c, std::ostream* os) { *os << c.side << " pixels"; }

class LabelSizeTest : public FramesOptionTest, public ::testing::WithParamInterface<LabelSide> {};

// The band is within a third of the frame's width, and tall enough to read: at least 9 pixels,
// and more on a larger frame.
TEST_P(LabelSizeTest, TheLabelFollowsTheFramesScale) {
  const int step = GetParam().step;
  std::vector<std::string> args = {"--steps", std::to_string(2 * step), "--label"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  Run(args);
  const Animation webp = DecodeWebp(Out() / "period.webp");
  ASSERT_GT(webp.frames.size(), static_cast<std::size_t>(step));
  const Box band = WhereTheyDiffer(webp.frames[step], Frame(step));
  EXPECT_EQ(webp.frames[step].width, GetParam().side);
  EXPECT_GT(band.width(), 0);
  EXPECT_LE(3 * band.width(), GetParam().side) << band.width();
  EXPECT_GE(band.height(), std::max(9, 14 * GetParam().side / 512)) << band.height();
}

INSTANTIATE_TEST_SUITE_P(Sides, LabelSizeTest,
                         // "step 48 of 96", the widest of the cat's labels, and of a large
                         // frame a short one.
                         ::testing::Values(LabelSide{"Scale1", {"--scale", "1"}, 128, 48},
                                           LabelSide{"Scale2", {"--scale", "2"}, 256, 48},
                                           LabelSide{"Scale4", {"--scale", "4"}, 512, 48},
                                           LabelSide{"Size256", {"--size", "256"}, 512, 48},
                                           LabelSide{"Size1000", {"--size", "1000"}, 1000, 1}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace quorvale::testing
