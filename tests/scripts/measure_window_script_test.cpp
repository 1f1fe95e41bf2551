// scripts/measure-window's arguments: --help on stdout, a mistake on stderr with exit code 2, and
// in neither case a package looked up, a build started or a server run; good arguments get as far
// as installing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/scripts/script_stand_ins.h"

namespace quorvale::testing {
namespace {

// The first line of the usage, matched as a prefix on stdout for help and right after the reason
// on stderr for a mistake.
const char kUsageStart[] = "usage: scripts/measure-window [SECONDS] [--unmapped] [--binary PATH]\n";

ScriptRun RunMeasureWindow(const std::vector<std::string>& args) {
  return RunScript(QUORVALE_MEASURE_WINDOW_SCRIPT, args);
}

TEST(MeasureWindowScriptTest, HelpPrintsTheUsageAndRunsNothing) {
  // Help is honoured after other arguments too, and once it is met the rest no longer matters:
  // "nonsense" after -h isn't refused.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--help"}, {"-h"}, {"5", "--help"}, {"--unmapped", "-h", "nonsense"}}) {
    const ScriptRun run = RunMeasureWindow(args);
    EXPECT_EQ(run.tool.exit_code, 0) << args[0];
    EXPECT_EQ(run.tool.out.rfind(kUsageStart, 0), 0u) << run.tool.out;
    EXPECT_NE(run.tool.out.find("--unmapped"), std::string::npos);
    EXPECT_NE(run.tool.out.find("--binary PATH"), std::string::npos);
    EXPECT_EQ(run.tool.err, "");
    EXPECT_EQ(run.called, "") << args[0];
  }
}

struct Refusal {
  const char* name;
  std::vector<std::string> args;
  // Without its newline, which the test adds before the usage.
  std::string first_line;
};

void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class MeasureWindowRefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(MeasureWindowRefusalTest, SaysWhyAndPrintsTheUsageOnStderrWithExitCodeTwo) {
  const ScriptRun run = RunMeasureWindow(GetParam().args);
  EXPECT_EQ(run.tool.exit_code, 2);
  EXPECT_EQ(run.tool.out, "");
  // The reason and the usage must follow each other directly at the start of stderr, with nothing
  // before or between them.
  EXPECT_EQ(run.tool.err.rfind(GetParam().first_line + "\n" + kUsageStart, 0), 0u) << run.tool.err;
  EXPECT_EQ(run.called, "");
}

// A bad number and an unknown option get the same sentence, so '0' and '--hidden' differ only in
// what is quoted. In the last case an option stands between 5 and 10: the durations are counted
// over all the arguments, not just neighbouring ones.
INSTANTIATE_TEST_SUITE_P(
    Arguments, MeasureWindowRefusalTest,
    ::testing::Values(
        Refusal{
            "Zero", {"0"}, "measure-window: '0' is not a number of seconds (or a known option)"},
        Refusal{"Fraction",
                {"2.5"},
                "measure-window: '2.5' is not a number of seconds (or a known option)"},
        Refusal{"Negative",
                {"-3"},
                "measure-window: '-3' is not a number of seconds (or a known option)"},
        Refusal{"UnknownOption",
                {"--hidden"},
                "measure-window: '--hidden' is not a number of seconds (or a known option)"},
        Refusal{"BinaryWithoutPath", {"--binary"}, "measure-window: --binary needs a path"},
        Refusal{"TwoDurations",
                {"5", "--unmapped", "10"},
                "measure-window: one number of seconds at most, not 5 and 10"}),
    [](const ::testing::TestParamInfo<Refusal>& param) { return std::string(param.param.name); });

// Accepted, the arguments lead to the packages being looked up, which the stand-ins refuse.
TEST(MeasureWindowScriptTest, GoodArgumentsGetAsFarAsLookingUpThePackages) {
  // The empty list is a good call too: both the duration and the options can be left out.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {}, {"30"}, {"--unmapped", "5"}, {"--binary", "/nowhere/quorvale", "7"}}) {
    const ScriptRun run = RunMeasureWindow(args);
    EXPECT_NE(run.tool.exit_code, 2) << run.tool.err;
    // Looking up packages must be the very first call, before anything else is tried.
    EXPECT_EQ(run.called.rfind("dpkg-query\n", 0), 0u) << run.called;
  }
}

}  // namespace
}  // namespace quorvale::testing
