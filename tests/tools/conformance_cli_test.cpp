// quorvale-conformance's command line and its comparison's: their usage and version, that a mistake
// ends in one line on stderr and exit code 2 (and, for the check, no file written, before any
// device is opened), and what to do without a display.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"
#include "tests/tools/run_tool.h"

namespace quorvale::testing {
namespace {

namespace fs = std::filesystem;

const ToolSetup kOffscreen{{{"SDL_VIDEODRIVER", "offscreen"}}, {}, false, {}};

ToolRun RunConformance(const std::vector<std::string>& args, const fs::path& folder) {
  return RunTool(QUORVALE_CONFORMANCE_EXE, args, folder, kOffscreen);
}

bool IsOneLine(const std::string& text) {
  return !text.empty() && text.back() == '\n' && text.find('\n') == text.size() - 1;
}

const char kOffscreenCommand[] = "SDL_VIDEODRIVER=offscreen quorvale-conformance FOLDER";

TEST(ConformanceCliTest, HelpPrintsTheUsageOnStdout) {
  const ScratchFolder folder;
  const ToolRun run = RunConformance({"--help"}, folder.path());
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out.rfind("usage: quorvale-conformance FOLDER\n", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("--version"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(kOffscreenCommand), std::string::npos) << "how to run without a display";
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST(ConformanceCliTest, VersionIsTheProjectsOne) {
  const ScratchFolder folder;
  const ToolRun run = RunConformance({"--version"}, folder.path());
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, std::string("quorvale-conformance ") + QUORVALE_VERSION + "\n");
  EXPECT_EQ(run.err, "");
}

struct Mistake {
  const char* name;
  std::vector<std::string> args;  // relative to the run's folder, which holds a file "notes"
  std::string line;               // the whole of stderr
};

void PrintTo(const Mistake& c, std::ostream* os) { *os << c.name; }

class ConformanceMistakeTest : public ::testing::TestWithParam<Mistake> {};

// Run in a folder of its own, which must stay as it was: no argument used to mean "here".
TEST_P(ConformanceMistakeTest, EndsInOneLineAndExitCodeTwoAndWritesNothing) {
  const ScratchFolder folder;
  ASSERT_TRUE(WriteFile(folder.path() / "notes", "not a folder\n"));
  const ToolRun run = RunConformance(GetParam().args, folder.path());
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.err, "quorvale-conformance: " + GetParam().line + "\n");
  EXPECT_EQ(run.out, "");
  std::vector<std::string> left;
  for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
    left.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(left, std::vector<std::string>{"notes"});
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, ConformanceMistakeTest,
    ::testing::Values(
        Mistake{
            "NoArgument", {}, "no FOLDER given; usage: quorvale-conformance FOLDER (see --help)"},
        Mistake{"MissingFolder", {"results"}, "results: no such folder"},
        Mistake{"MissingParent", {"new/results"}, "new/results: no such folder"},
        Mistake{"AFile", {"notes"}, "notes: not a folder"},
        Mistake{"BelowAFile", {"notes/results"}, "notes/results: no such folder"},
        Mistake{"UnknownOption", {"--out", "."}, "unknown option '--out'; see --help"},
        Mistake{"TwoFolders", {".", "."}, "unexpected argument '.'; see --help"}),
    [](const ::testing::TestParamInfo<Mistake>& param) { return std::string(param.param.name); });

// A folder it may not write into is named with the first file it could not write, and the run
// stops there. Permissions stop nothing for root, so root gets a folder that refuses everyone.
TEST(ConformanceCliTest, AnUnwritableFolderIsNamedInOneLine) {
  const ScratchFolder folder;
  fs::path unwritable = "/sys";
  if (geteuid() != 0) {
    unwritable = folder.path() / "locked";
    fs::create_directory(unwritable);
    fs::permissions(unwritable, fs::perms::owner_read | fs::perms::owner_exec);
  }
  const ToolRun run = RunConformance({unwritable.string()}, folder.path());
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_TRUE(IsOneLine(run.err)) << run.err;
  EXPECT_EQ(run.err.rfind("quorvale-conformance: " + (unwritable / "seed.pixels").string() +
                              ": cannot write it (",
                          0),
            0u)
      << run.err;
  EXPECT_EQ(run.out, "");
}

// Without a display the stand-in cannot open the device's window: the line says so, and what to
// run instead.
TEST(ConformanceCliTest, WithoutADisplayTheLineSaysToUseTheOffscreenDriver) {
  const ScratchFolder folder;
  const ToolSetup no_display{{{"DISPLAY", std::nullopt},
                              {"WAYLAND_DISPLAY", std::nullopt},
                              {"SDL_VIDEODRIVER", std::nullopt}},
                             {},
                             false,
                             {}};
  const ToolRun run = RunTool(QUORVALE_CONFORMANCE_EXE, {"."}, folder.path(), no_display);
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_TRUE(IsOneLine(run.err)) << run.err;
  EXPECT_EQ(run.err.rfind("quorvale-conformance: cannot open a window for the Direct3D 8 device: "
                          "no display",
                          0),
            0u)
      << run.err;
  EXPECT_NE(run.err.find("; without a display, run it as " + std::string(kOffscreenCommand)),
            std::string::npos)
      << run.err;
  EXPECT_TRUE(fs::is_empty(folder.path()));
}

// The good case beside them: a folder that exists gets every target.
TEST(ConformanceCliTest, AFolderGetsTheProgramsDrawsAndTheScenes) {
  const ScratchFolder folder;
  fs::create_directory(folder.path() / "results");
  const ToolRun run = RunConformance({"results"}, folder.path());
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_EQ(run.err, "");
  for (const char* name : {"seed", "step1", "step48", "step96", "display"}) {
    EXPECT_NE(run.out.find(std::string(name) + "\t0 pixels differ"), std::string::npos) << name;
    EXPECT_TRUE(fs::is_regular_file(folder.path() / "results" / (std::string(name) + ".pixels")))
        << name;
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path() / "results"), {}), 20);
}

}  // namespace
}  // namespace quorvale::testing

namespace quorvale::testing {
namespace {

ToolRun RunCompare(const std::vector<std::string>& args, const fs::path& folder) {
  return RunTool(QUORVALE_CONFORMANCE_COMPARE_EXE, args, folder);
}

TEST(ConformanceCompareCliTest, HelpPrintsTheUsageOnStdout) {
  const ScratchFolder folder;
  for (const char* flag : {"--help", "-h"}) {
    const ToolRun run = RunCompare({flag}, folder.path());
    EXPECT_EQ(run.exit_code, 0) << flag;
    EXPECT_EQ(
        run.out.rfind("usage: quorvale-conformance-compare STAND_IN_FOLDER DEVICE_FOLDER\n", 0), 0u)
        << run.out;
    EXPECT_EQ(run.err, "") << flag;
  }
}

class ConformanceCompareMistakeTest : public ::testing::TestWithParam<Mistake> {};

// The run's folder holds "results", an empty folder, and "notes", a file.
TEST_P(ConformanceCompareMistakeTest, EndsInOneLineAndExitCodeTwo) {
  const ScratchFolder folder;
  fs::create_directory(folder.path() / "results");
  ASSERT_TRUE(WriteFile(folder.path() / "notes", "not a folder\n"));
  const ToolRun run = RunCompare(GetParam().args, folder.path());
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.err, "quorvale-conformance-compare: " + GetParam().line + "\n");
  EXPECT_EQ(run.out, "");
}

const char kCompareUsageLine[] =
    "two folders needed; usage: quorvale-conformance-compare STAND_IN_FOLDER DEVICE_FOLDER (see "
    "--help)";

INSTANTIATE_TEST_SUITE_P(
    CommandLines, ConformanceCompareMistakeTest,
    ::testing::Values(Mistake{"NoArgument", {}, kCompareUsageLine},
                      Mistake{"OneFolder", {"results"}, kCompareUsageLine},
                      Mistake{"ThreeFolders", {"results", "results", "results"}, kCompareUsageLine},
                      Mistake{"FirstMissing", {"stand-in", "results"}, "stand-in: no such folder"},
                      Mistake{"SecondMissing", {"results", "device"}, "device: no such folder"},
                      Mistake{"AFile", {"results", "notes"}, "notes: not a folder"}),
    [](const ::testing::TestParamInfo<Mistake>& param) { return std::string(param.param.name); });

// One run compared with itself agrees everywhere; with a file taken away, that file is named
// once, and the rest is still compared.
TEST(ConformanceCompareCliTest, ARunAgreesWithItselfAndAMissingFileIsNamedOnce) {
  const ScratchFolder folder;
  fs::create_directory(folder.path() / "a");
  ASSERT_EQ(RunConformance({"a"}, folder.path()).exit_code, 0);
  fs::copy(folder.path() / "a", folder.path() / "b");
  const ToolRun same = RunCompare({"a", "b"}, folder.path());
  EXPECT_EQ(same.exit_code, 0) << same.err;
  EXPECT_EQ(same.err, "");
  EXPECT_NE(same.out.find("step96"), std::string::npos) << same.out;

  fs::remove(folder.path() / "b" / "step48.pixels");
  const ToolRun incomplete = RunCompare({"a", "b"}, folder.path());
  EXPECT_EQ(incomplete.exit_code, 1);
  EXPECT_EQ(incomplete.err,
            "quorvale-conformance-compare: b/step48.pixels: missing or cut short\n");
  EXPECT_NE(incomplete.out.find("step96"), std::string::npos) << incomplete.out;
}

}  // namespace
}  // namespace quorvale::testing
