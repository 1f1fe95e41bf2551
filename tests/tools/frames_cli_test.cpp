// quorvale-frames on bad input: one line on stderr that names the cause, and a failing exit code;
// and its usage text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "tests/tools/frames_output.h"
#include "tests/tools/run_tool.h"

namespace quorvale::testing {
namespace {

namespace fs = std::filesystem;

struct BadInput {
  const char* name;
  std::vector<std::string> args;
  std::vector<std::string> words;  // each must be in the error line; {folder} is the run's folder
};

void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

class BadInputTest : public ::testing::TestWithParam<BadInput> {
 protected:
  // Every case gets the same folder: a good picture, a text file posing as one, and a file in the
  // way of a folder (permissions stop nothing when tests run as root). No cat.bmp.
  void SetUp() override {
    fs::copy_file(QUORVALE_CAT_BMP, folder_.path() / "good.bmp");
    std::ofstream(folder_.path() / "notes.bmp") << "these are notes, not a picture\n";
    std::ofstream(folder_.path() / "blocker") << "a file, not a folder\n";
  }

  std::string Expand(std::string word) const {
    const std::size_t at = word.find("{folder}");
    if (at != std::string::npos) word.replace(at, 8, folder_.path().string());
    return word;
  }

  ScratchFolder folder_;
};

TEST_P(BadInputTest, SaysWhyInOneLineFailsAndWritesNothing) {
  const ToolRun run = RunTool(QUORVALE_FRAMES_EXE, GetParam().args, folder_.path());
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "");
  ASSERT_FALSE(run.err.empty());
  EXPECT_EQ(run.err.find_first_of("\r\n"), run.err.size() - 1) << "not one line: " << run.err;
  for (const std::string& word : GetParam().words) {
    EXPECT_NE(run.err.find(Expand(word)), std::string::npos)
        << "no '" << Expand(word) << "' in " << run.err;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadInputTest,
    ::testing::Values(
        BadInput{"NoCatBmpHere", {}, {"cat.bmp: ", "no such file in {folder}"}},
        BadInput{"MissingPicture",
                 {"--picture", "away/absent.bmp"},
                 {"away/absent.bmp: ", "no such file in {folder}/away"}},
        BadInput{
            "TextPosingAsPicture", {"--picture", "notes.bmp"}, {"notes.bmp: ", "not a picture"}},
        BadInput{"OutputUnderAFile",
                 {"--picture", "good.bmp", "--out", "blocker/frames"},
                 {"blocker/frames: cannot write here (Not a directory)"}},
        BadInput{"NegativeSteps",
                 {"--steps", "-1"},
                 {"--steps: expected a whole number of steps, 0 or more, not '-1'"}},
        BadInput{
            "TooManySteps", {"--steps", "10000"}, {"--steps: at most 9999 steps, not '10000'"}},
        BadInput{"WordForSteps", {"--steps=abc"}, {"--steps", "whole number", "not 'abc'"}},
        BadInput{"StepsWithoutValue", {"--steps"}, {"--steps", "expected a value"}},
        BadInput{"UnknownOption", {"--frobnicate"}, {"unknown option '--frobnicate'; see --help"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(UsageTest, HelpPrintsTheUsageAndWritesNothing) {
  const ScratchFolder folder;
  const ToolRun run = RunTool(QUORVALE_FRAMES_EXE, {"--help"}, folder.path());
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out.rfind("usage: quorvale-frames", 0), 0u) << run.out;
  for (const char* option : {"--picture FILE", "--out DIR", "--steps N"}) {
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
  }
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(fs::is_empty(folder.path()));
}

}  // namespace
}  // namespace quorvale::testing
