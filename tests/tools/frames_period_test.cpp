// quorvale-frames over a whole period: the frames are the window's, the map is exact, the table
// and the sheet agree with the states, and the period is found.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/bmp_writer.h"
#include "tests/support/map_facts.h"
#include "tests/support/pixels.h"
#include "tests/tools/cat_golden_hashes.h"
#include "tests/tools/frames_output.h"
#include "tests/tools/run_tool.h"

namespace quorvale::testing {
namespace {

namespace fs = std::filesystem;

struct PeriodCase {
  const char* name;
  bool project_picture;           // the project's cat.bmp in the current folder, else a random one
  std::vector<std::string> args;  // where the random picture is written: pictures/noise.bmp
  const char* out;
};

void PrintTo(const PeriodCase& c, std::ostream* os) { *os << c.name; }

// The picture the program starts from, placed where the case's arguments expect it.
Pixels PlaceSeed(const PeriodCase& c, const fs::path& folder) {
  if (c.project_picture) {
    fs::copy_file(QUORVALE_CAT_BMP, folder / "cat.bmp");
    return ReadPicture(QUORVALE_CAT_BMP);
  }
  const Pixels noise = RandomOpaquePixels(kWindowMapSize, kWindowMapSize, 48611);
  fs::create_directories(folder / "pictures");
  WriteBmp24((folder / "pictures" / "noise.bmp").string(), noise);
  return noise;
}

class PeriodTest : public ::testing::TestWithParam<PeriodCase> {
 protected:
  ScratchFolder folder_;
};

TEST_P(PeriodTest, ExportsTheExactMapAndFindsItsPeriod) {
  const Pixels seed = PlaceSeed(GetParam(), folder_.path());
  ASSERT_EQ(seed.width, kWindowMapSize);
  const ToolRun run = RunTool(QUORVALE_FRAMES_EXE, GetParam().args, folder_.path());
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(LastLine(run.out), "returns at step " + std::to_string(kWindowPeriod));
  const fs::path out = folder_.path() / GetParam().out;

  bool opaque = false;
  EXPECT_EQ(Difference(ReadPicture(out / "step-000.png", &opaque), Magnify(seed, 4), "step-000"),
            "");
  EXPECT_TRUE(opaque);
  const Pixels first_step = CatMapStep(seed);
  EXPECT_EQ(Difference(ReadPicture(out / "step-001.png"), Magnify(first_step, 4), "step-001"), "");
  EXPECT_TRUE(fs::exists(out / "step-096.png"));
  EXPECT_FALSE(fs::exists(out / "step-097.png"));

  const std::vector<StepRow> table = ReadStepTable(out / "steps.tsv");
  ASSERT_EQ(table.size(), 97u);
  for (int step = 0; step <= kWindowPeriod; ++step) EXPECT_EQ(table[step].step, step);
  EXPECT_EQ(table[0].sha256, RgbSha256(seed));
  EXPECT_EQ(table[1].sha256, RgbSha256(first_step));
  EXPECT_EQ(table[kWindowPeriod].sha256, table[0].sha256);
  EXPECT_DOUBLE_EQ(table[0].in_place, 1.0);
  // After 48 steps the positions with both coordinates even are back: a quarter, whatever the
  // colours (the project's picture has so few that almost half its pixels show their first one).
  EXPECT_DOUBLE_EQ(table[48].in_place, 0.25);
  EXPECT_DOUBLE_EQ(table[kWindowPeriod].in_place, 1.0);
  for (int step = 1; step < kWindowPeriod; ++step)
    EXPECT_LT(table[step].in_place, 1.0) << "step " << step;

  // Reading order: step 1 sits right of step 0 on the same row.
  const Pixels sheet = ReadPicture(out / "sheet.png");
  const auto seed_tile = FindTile(sheet, seed);
  const auto step_tile = FindTile(sheet, first_step);
  ASSERT_TRUE(seed_tile && step_tile) << "the sheet lacks the tile of step 0 or 1";
  EXPECT_EQ(step_tile->y, seed_tile->y);
  EXPECT_GE(step_tile->x, seed_tile->x + kWindowMapSize);
}

INSTANTIATE_TEST_SUITE_P(Pictures, PeriodTest,
                         ::testing::Values(PeriodCase{"ProjectCatWithDefaults",
                                                      true,
                                                      {"--steps", std::to_string(kWindowPeriod)},
                                                      "frames"},
                                           PeriodCase{"RandomPictureElsewhere",
                                                      false,
                                                      {"--picture", "pictures/noise.bmp", "--out",
                                                       "export"},
                                                      "export"}),
                         [](const auto& test) { return std::string(test.param.name); });

// The project's own cat against hashes that none of the tool's code computed.
TEST(FramesGoldenTest, TheProjectCatsTableMatchesTheGoldenHashes) {
  const ScratchFolder folder;
  fs::copy_file(QUORVALE_CAT_BMP, folder.path() / "cat.bmp");
  const ToolRun run =
      RunTool(QUORVALE_FRAMES_EXE, {"--steps", std::to_string(kWindowPeriod)}, folder.path());
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::vector<StepRow> table = ReadStepTable(folder.path() / "frames" / "steps.tsv");
  ASSERT_EQ(table.size(), 97u);
  for (const GoldenStep& golden : kCatGoldenSteps) {
    EXPECT_EQ(table[golden.step].sha256, golden.sha256) << "step " << golden.step;
  }
  // The hash of the picture itself, as the tests read it, is the same oracle's.
  EXPECT_EQ(RgbSha256(ReadPicture(QUORVALE_CAT_BMP)), kCatGoldenSteps[0].sha256);
}

// A picture of one colour looks the same after every step, so it is back at step 1, while its
// positions are where the map put them: only (0, 0) is fixed by one step and by two.
TEST(FramesReturnTest, FlatPictureReturnsByItsLooksWhileItsPositionsMove) {
  const ScratchFolder folder;
  WriteBmp24((folder.path() / "cat.bmp").string(),
             Filled(kWindowMapSize, kWindowMapSize, 0xFF3366CCu));
  const ToolRun run = RunTool(QUORVALE_FRAMES_EXE, {"--steps", "2"}, folder.path());
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(LastLine(run.out), "returns at step 1; the map's period for " +
                                   std::to_string(kWindowMapSize) + " is " +
                                   std::to_string(kWindowPeriod));
  const std::vector<StepRow> table = ReadStepTable(folder.path() / "frames" / "steps.tsv");
  ASSERT_EQ(table.size(), 3u);
  EXPECT_DOUBLE_EQ(table[0].in_place, 1.0);
  for (int step = 1; step <= 2; ++step) {
    EXPECT_EQ(table[step].sha256, table[0].sha256) << "step " << step;
    EXPECT_NEAR(table[step].in_place, 1.0 / (kWindowMapSize * kWindowMapSize), 5e-7)
        << "step " << step;
  }
}

}  // namespace
}  // namespace quorvale::testing
