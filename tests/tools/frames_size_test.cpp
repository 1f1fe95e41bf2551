// quorvale-frames --size: a map of another size than the window's, drawn by the program's draws
// on targets of that size. Every state it writes is the map at that size, computed here, and the
// picture is back at the map's period for it; the period it names is the order of the map.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/bmp_writer.h"
#include "tests/support/pixels.h"
#include "tests/tools/animation_reader.h"
#include "tests/tools/cat_folder.h"
#include "tests/tools/frames_output.h"
#include "tests/tools/run_tool.h"
#include "tools/frames/map_size.h"

namespace quorvale::testing {
namespace {

namespace fs = std::filesystem;
using frames::MaxScale;

struct SizeCase {
  int size;
  int period;  // of the map at that size, which a picture of random colours takes to come back
  int from;    // the first step written: a large map's frames are many megabytes
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.size << " x " << c.size; }

class SizeTest : public ::testing::TestWithParam<SizeCase> {
 protected:
  ScratchFolder folder_;
};

// --steps is left to its default, the map's period; the frames are the states magnified by the
// largest whole number that keeps them within 512 pixels.
TEST_P(SizeTest, EveryWrittenStateIsTheMapAtItsSizeAndThePictureIsBackAtItsPeriod) {
  const SizeCase& c = GetParam();
  const Pixels picture = RandomOpaquePixels(c.size, c.size, 7000u + static_cast<unsigned>(c.size));
  WriteBmp24((folder_.path() / "cat.bmp").string(), picture);
  std::vector<std::string> args = {"--size", std::to_string(c.size), "--no-animations"};
  if (c.from > 0) args.insert(args.end(), {"--from", std::to_string(c.from)});
  const ToolRun run = RunTool(QUORVALE_FRAMES_EXE, args, folder_.path());
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(LastLine(run.out), "returns at step " + std::to_string(c.period));
  const std::string written = std::to_string(c.period - c.from + 1) + " frames";
  EXPECT_EQ(run.out.rfind("wrote " + written, 0), 0u) << run.out;

  const fs::path out = folder_.path() / "frames";
  const std::vector<StepRow> table = ReadStepTable(out / "steps.tsv");
  ASSERT_EQ(table.size(), static_cast<std::size_t>(c.period - c.from + 1));
  const int scale = MaxScale(c.size);
  Pixels state = picture;
  for (int step = 0; step <= c.period; ++step, state = CatMapStep(state)) {
    if (step < c.from) continue;
    const std::string name = std::to_string(c.size) + "-" + FrameName(step);
    ASSERT_EQ(Difference(ReadPicture(out / FrameName(step)), Magnify(state, scale), name), "");
    ASSERT_EQ(table[step - c.from].sha256, RgbSha256(state)) << "step " << step;
  }
  EXPECT_EQ(RgbSha256(state), RgbSha256(CatMapStep(picture))) << "the period goes on";
  if (c.size <= frames::kMaxSheetTile) {
    EXPECT_TRUE(FindTile(ReadPicture(out / "sheet.png"), picture).has_value());
  }
  EXPECT_FALSE(fs::exists(out / "period.webp"));
  EXPECT_FALSE(fs::exists(out / "period.gif"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, SizeTest,
                         ::testing::Values(SizeCase{2, 3, 0}, SizeCase{3, 4, 0}, SizeCase{5, 10, 0},
                                           SizeCase{37, 38, 0}, SizeCase{64, 48, 0},
                                           SizeCase{100, 150, 0}, SizeCase{101, 25, 0},
                                           SizeCase{124, 15, 0}, SizeCase{127, 128, 0},
                                           SizeCase{256, 192, 0},
                                           // Only the last steps, and the return, are written.
                                           SizeCase{1000, 750, 745}),
                         [](const auto& test) { return "Size" + std::to_string(test.param.size); });

struct KnownPeriod {
  int size;
  int period;
};

void PrintTo(const KnownPeriod& c, std::ostream* os) { *os << c.size; }

class MapPeriodTest : public ::testing::TestWithParam<KnownPeriod> {};

// A picture of one colour is back at step 1, far sooner than the map, so the summary names both;
// and --steps goes to the map's period by default.
TEST_P(MapPeriodTest, TheSummaryNamesTheMapsOwnPeriod) {
  const KnownPeriod& c = GetParam();
  const ScratchFolder folder;
  WriteBmp24((folder.path() / "cat.bmp").string(), Filled(c.size, c.size, 0xFF3366CCu));
  const ToolRun run =
      RunTool(QUORVALE_FRAMES_EXE,
              {"--size", std::to_string(c.size), "--scale", "1", "--no-animations"}, folder.path());
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(LastLine(run.out), "returns at step 1; the map's period for " + std::to_string(c.size) +
                                   " is " + std::to_string(c.period));
  EXPECT_EQ(run.out.rfind("wrote " + std::to_string(c.period + 1) + " frames, ", 0), 0u) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Known, MapPeriodTest,
                         ::testing::Values(KnownPeriod{2, 3}, KnownPeriod{5, 10},
                                           KnownPeriod{10, 30}, KnownPeriod{64, 48},
                                           KnownPeriod{100, 150}, KnownPeriod{101, 25},
                                           KnownPeriod{124, 15}, KnownPeriod{250, 750},
                                           KnownPeriod{256, 192}, KnownPeriod{1368, 36}),
                         [](const auto& test) { return "Size" + std::to_string(test.param.size); });

// The animations follow the size too: frames of the size times the scale, exact.
TEST(SizedAnimationTest, TheAnimationsShowTheStatesAtTheirSize) {
  const ScratchFolder folder;
  // 64 colours at most, so that period.gif is exact too.
  Pixels picture = RandomOpaquePixels(37, 37, 3737);
  for (std::uint32_t& texel : picture.values) texel &= 0xFFC0C0C0u;
  WriteBmp24((folder.path() / "cat.bmp").string(), picture);
  const ToolRun run =
      RunTool(QUORVALE_FRAMES_EXE, {"--size", "37", "--steps", "3", "--scale", "5"}, folder.path());
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const fs::path out = folder.path() / "frames";
  const Animation webp = DecodeWebp(out / "period.webp");
  const GifFile gif = DecodeGif(out / "period.gif");
  ASSERT_EQ(webp.frames.size(), 4u);
  ASSERT_EQ(gif.animation.frames.size(), 4u);
  Pixels state = picture;
  for (int step = 0; step <= 3; ++step, state = CatMapStep(state)) {
    const Pixels expected = Magnify(state, 5);
    const std::string name = "size-37-step-" + std::to_string(step);
    EXPECT_EQ(Difference(ReadPicture(out / FrameName(step)), expected, name + "-png"), "");
    EXPECT_EQ(Difference(webp.frames[step], expected, name + "-webp"), "");
    EXPECT_EQ(Difference(gif.animation.frames[step], expected, name + "-gif"), "");
  }
}

}  // namespace
}  // namespace quorvale::testing
