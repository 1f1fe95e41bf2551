// quorvale-frames when a run cannot finish: a write that fails, a signal that ends it, a TMPDIR
// that is not there. Each stops the run in one line, or as the signal would, and leaves the
// output folder as it was and nothing of the run's own behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/tools/frames_output.h"
#include "tests/tools/run_tool.h"

namespace quorvale::testing {
namespace {

namespace fs = std::filesystem;

// The order in which a run of three steps writes its files.
const char* const kWriteOrder[] = {".quorvale-frames", "step-000.png", "step-001.png",
                                   "step-002.png",     "step-003.png", "sheet.png",
                                   "steps.tsv"};

bool IsOneLine(const std::string& text) {
  return !text.empty() && text.find_first_of("\r\n") == text.size() - 1;
}

struct FullDisk {
  const char* name;
  const char* failing_file;  // the first file too large for the limit
  bool earlier_run;          // out holds a finished run before the failing one
};

void PrintTo(const FullDisk& c, std::ostream* os) { *os << c.name; }

class FullDiskTest : public ::testing::TestWithParam<FullDisk> {
 protected:
  void SetUp() override { fs::copy_file(QUORVALE_CAT_BMP, folder_.path() / "cat.bmp"); }

  const std::vector<std::string> args_ = {"--out", "out", "--steps", "3"};
  ScratchFolder folder_;
};

// A file size limit is the full disk that every test can have: a write past it fails with EFBIG.
// The limit lets every file before the failing one through, and not that one.
TEST_P(FullDiskTest, AFailedWriteStopsTheRunInOneLineAndKeepsTheEarlierOutput) {
  const ScratchFolder sizes;  // the same run, to learn the size of each file
  fs::copy_file(QUORVALE_CAT_BMP, sizes.path() / "cat.bmp");
  ASSERT_EQ(RunTool(QUORVALE_FRAMES_EXE, args_, sizes.path()).exit_code, 0);
  std::uintmax_t before_failing = 0;
  for (const char* file : kWriteOrder) {
    if (file == std::string(GetParam().failing_file)) break;
    const fs::path written = sizes.path() / "out" / file;
    if (fs::exists(written)) before_failing = std::max(before_failing, fs::file_size(written));
  }
  const std::uintmax_t failing = fs::file_size(sizes.path() / "out" / GetParam().failing_file);
  ASSERT_LT(before_failing, failing) << "no limit stops the run at " << GetParam().failing_file;

  if (GetParam().earlier_run) {
    ASSERT_EQ(RunTool(QUORVALE_FRAMES_EXE, args_, folder_.path()).exit_code, 0);
  }
  const auto before = Snapshot(folder_.path());
  ToolSetup setup;
  setup.file_size_limit = failing - 1;
  const ToolRun run = RunTool(QUORVALE_FRAMES_EXE, args_, folder_.path(), setup);

  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(IsOneLine(run.err)) << run.err;
  const std::string expected = std::string("out/") + GetParam().failing_file +
                               ": File too large; out " +
                               (GetParam().earlier_run ? "is left as it was" : "was not made");
  EXPECT_EQ(run.err, expected + "\n");
  EXPECT_EQ(Snapshot(folder_.path()), before);
  EXPECT_EQ(run.left_in_tmpdir, std::set<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, FullDiskTest,
                         ::testing::Values(FullDisk{"FirstFrameIntoANewFolder", "step-000.png",
                                                    false},
                                           FullDisk{"FirstFrame", "step-000.png", true},
                                           FullDisk{"ALaterFrame", "step-002.png", true},
                                           FullDisk{"Sheet", "sheet.png", true}),
                         [](const auto& test) { return std::string(test.param.name); });

struct Interruption {
  const char* name;
  int signal;
  bool earlier_run;
};

void PrintTo(const Interruption& c, std::ostream* os) { *os << c.name; }

class InterruptionTest : public ::testing::TestWithParam<Interruption> {
 protected:
  void SetUp() override { fs::copy_file(QUORVALE_CAT_BMP, folder_.path() / "cat.bmp"); }

  // True once the run is well under way: a folder of the run's holds frames.
  bool UnderWay() const {
    std::error_code error;
    bool frames = false;
    for (const auto& entry : fs::directory_iterator(folder_.path(), error)) {
      frames = frames || fs::exists(entry.path() / "step-0002.png", error);
    }
    return frames;
  }

  ScratchFolder folder_;
};

TEST_P(InterruptionTest, ASignalEndsTheRunAndLeavesNothingOfIt) {
  if (GetParam().earlier_run) {
    const ToolRun earlier =
        RunTool(QUORVALE_FRAMES_EXE, {"--out", "out", "--steps", "1"}, folder_.path());
    ASSERT_EQ(earlier.exit_code, 0) << earlier.err;
  }
  const auto before = Snapshot(folder_.path());
  RunningTool tool(QUORVALE_FRAMES_EXE, {"--out", "out", "--steps", "9999"}, folder_.path());
  // A guard against a tool that never gets going, not a measure of its speed.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (!UnderWay() && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(UnderWay()) << "the run did not get under way";
  // The picture's private folder lives as long as its frames are rendered, so it is there to be
  // removed by the signal.
  EXPECT_FALSE(fs::is_empty(tool.tmpdir()));
  ASSERT_EQ(::kill(tool.pid(), GetParam().signal), 0);
  const ToolRun run = tool.Wait();

  EXPECT_EQ(run.signal, GetParam().signal) << "exit code " << run.exit_code << ": " << run.err;
  EXPECT_EQ(run.left_in_tmpdir, std::set<std::string>{});
  EXPECT_EQ(Snapshot(folder_.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, InterruptionTest,
                         ::testing::Values(Interruption{"Interrupt", SIGINT, false},
                                           Interruption{"Terminate", SIGTERM, false},
                                           Interruption{"TerminateOverAnEarlierRun", SIGTERM,
                                                        true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(FramesTmpdirTest, AMissingTmpdirIsNamedInOneLine) {
  const ScratchFolder folder;
  fs::copy_file(QUORVALE_CAT_BMP, folder.path() / "cat.bmp");
  const fs::path missing = folder.path() / "no-such-folder";
  ToolSetup setup;
  setup.environment = {{"TMPDIR", missing.string()}};
  const ToolRun run = RunTool(QUORVALE_FRAMES_EXE, {"--steps", "1"}, folder.path(), setup);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, "cannot make a folder for the picture in TMPDIR=" + missing.string() +
                         " (No such file or directory)\n");
  EXPECT_EQ(Names(folder.path()), std::set<std::string>{"cat.bmp"});
}

}  // namespace
}  // namespace quorvale::testing
