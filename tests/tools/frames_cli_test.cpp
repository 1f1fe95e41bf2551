// quorvale-frames on bad input: one line on stderr that names the cause, and a failing exit code;
// its usage text; what it says on stdout and stderr, and where.
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "tests/support/map_facts.h"
#include "tests/tools/cat_folder.h"
#include "tests/tools/frames_output.h"
#include "tests/tools/run_tool.h"

namespace quorvale::testing {
namespace {

namespace fs = std::filesystem;

// Longer than the 255 characters a fixed buffer once cut a folder's name to.
const std::string kLongName(200, 'f');

struct BadInput {
  const char* name;
  std::vector<std::string> args;
  std::vector<std::string> words;  // each must be in the error line; {folder} is the run's folder
};

void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

class BadInputTest : public ::testing::TestWithParam<BadInput> {
 protected:
  // Every case gets the same folder: a good picture, a text file posing as one, a file in the way
  // of a folder (permissions stop nothing when tests run as root), a link to nothing, a folder
  // with a very long name and a folder of the user's. No cat.bmp.
  void SetUp() override {
    fs::copy_file(QUORVALE_CAT_BMP, folder_.path() / "good.bmp");
    std::ofstream(folder_.path() / "notes.bmp") << "these are notes, not a picture\n";
    std::ofstream(folder_.path() / "blocker") << "a file, not a folder\n";
    fs::create_symlink("gone.bmp", folder_.path() / "dangling.bmp");
    fs::create_directories(folder_.path() / kLongName / kLongName);
    fs::create_directories(folder_.path() / "album");
    std::ofstream(folder_.path() / "album" / "holiday.png") << "a picture of the user's\n";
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
        BadInput{
            "NoCatBmpHere",
            {},
            {"cat.bmp: ", "no such file in {folder} (give --picture FILE, e.g. assets/cat.bmp)"}},
        BadInput{"MissingCatBmpGivenByName",
                 {"--picture", "cat.bmp"},
                 {"cat.bmp: no such file in {folder}\n"}},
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
        BadInput{"UnknownOption", {"--frobnicate"}, {"unknown option '--frobnicate'; see --help"}},
        BadInput{"PictureInALongFolder",
                 {"--picture", kLongName + "/" + kLongName + "/absent.bmp"},
                 {"no such file in {folder}/" + kLongName + "/" + kLongName + "\n"}},
        BadInput{"PictureLinksToNothing",
                 {"--picture", "dangling.bmp"},
                 {"dangling.bmp: points to a missing file (gone.bmp)"}},
        BadInput{"OutputIsAFile",
                 {"--picture", "good.bmp", "--out", "notes.bmp"},
                 {"notes.bmp: is not a folder"}},
        BadInput{"OutputIsTheCurrentFolder",
                 {"--picture", "good.bmp", "--out", "."},
                 {".: is the current directory"}},
        BadInput{"OutputHoldsOtherFiles",
                 {"--picture", "good.bmp", "--out", "album"},
                 {"album: holds files this tool did not write"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(UsageTest, HelpPrintsTheUsageAndWritesNothing) {
  const ScratchFolder folder;
  const ToolRun run = RunTool(QUORVALE_FRAMES_EXE, {"--help"}, folder.path());
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out.rfind("usage: quorvale-frames", 0), 0u) << run.out;
  for (const char* option :
       {"--picture FILE", "--out DIR", "--steps N", "--from K", "--fps F", "--scale S", "--label",
        "--version", "steps 0 to 96", "only when stderr is"}) {
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
  }
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(fs::is_empty(folder.path()));
}

class FramesRunTest : public CatFolderTest {};

struct ReturnCase {
  int steps;
  const char* last_line;
};

void PrintTo(const ReturnCase& c, std::ostream* os) { *os << c.steps << " steps"; }

class ReturnLineTest : public FramesRunTest, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(ReturnLineTest, SaysHowFarItLookedInWordsThatFitTheCount) {
  const ToolRun run =
      RunTool(QUORVALE_FRAMES_EXE, {"--steps", std::to_string(GetParam().steps)}, folder_.path());
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(LastLine(run.out), GetParam().last_line);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, ReturnLineTest,
    ::testing::Values(ReturnCase{0, "did not return: only step 0 was rendered"},
                      ReturnCase{1, "did not return within 1 step"},
                      ReturnCase{2, "did not return within 2 steps"}),
    [](const auto& test) { return std::to_string(test.param.steps) + "Steps"; });

// In a log, the line that rewrites itself on a terminal would be a pile of records.
TEST_F(FramesRunTest, StderrThatIsNoTerminalGetsNoProgress) {
  const ToolRun run = RunTool(QUORVALE_FRAMES_EXE, {"--steps", "3"}, folder_.path());
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(LastLine(run.out), "did not return within 3 steps");
}

TEST_F(FramesRunTest, AProgressLineOnATerminalRewritesItselfAndEndsTheLine) {
  ToolSetup setup;
  setup.stderr_on_terminal = true;
  const ToolRun run = RunTool(QUORVALE_FRAMES_EXE, {"--steps", "3"}, folder_.path(), setup);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.err.find("\rstep 3 of 3"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("\rpositions: step 3 of 3"), std::string::npos) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_EQ(run.err.back(), '\n');
}

// The summary is the run's answer: losing it is a failure, even when every file was written.
TEST_F(FramesRunTest, AFullStdoutFailsTheRunInOneLine) {
  ToolSetup setup;
  setup.stdout_file = "/dev/full";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--steps", "1"}, std::vector<std::string>{"--help"}}) {
    const ToolRun run = RunTool(QUORVALE_FRAMES_EXE, args, folder_.path(), setup);
    EXPECT_EQ(run.exit_code, 1) << args[0];
    EXPECT_EQ(run.err, "quorvale-frames: cannot write to stdout (No space left on device)\n");
  }
}

// Every 128 x 128 picture is back by step 96, so the sheet stops there however long the run.
TEST_F(FramesRunTest, TheSheetStopsAtOnePeriodWhileTheFramesGoOn) {
  const ToolRun run = RunTool(QUORVALE_FRAMES_EXE, {"--steps", "120"}, folder_.path());
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("sheet.png (steps 0 to 96)"), std::string::npos) << run.out;
  EXPECT_TRUE(fs::exists(folder_.path() / "frames" / "step-120.png"));
  const Pixels sheet = ReadPicture(folder_.path() / "frames" / "sheet.png");
  // Ten tiles of 128 a row and ten rows of 128 + 22 for the label, with gaps of 8.
  EXPECT_EQ(sheet.width, 8 + 10 * (kWindowMapSize + 8));
  EXPECT_EQ(sheet.height, 8 + 10 * (kWindowMapSize + 22 + 8));
}

// A picture that takes long to decode would take twice as long if it were read twice.
TEST_F(FramesRunTest, ThePictureIsReadOnce) {
  const fs::path picture = folder_.path() / "cat.bmp";
  const int watcher = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watcher, 0);
  // Closes too: the kernel merges an event into an unread one just like it, so two opens in a
  // row would read as one.
  ASSERT_GE(::inotify_add_watch(watcher, picture.c_str(), IN_OPEN | IN_CLOSE), 0);
  const ToolRun run = RunTool(QUORVALE_FRAMES_EXE, {"--steps", "1"}, folder_.path());
  ASSERT_EQ(run.exit_code, 0) << run.err;
  int opens = 0;
  alignas(inotify_event) char events[4096];
  for (ssize_t got; (got = ::read(watcher, events, sizeof events)) > 0;) {
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(events + at);
      opens += (event->mask & IN_OPEN) != 0;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  ::close(watcher);
  EXPECT_EQ(opens, 1);
}

}  // namespace
}  // namespace quorvale::testing
