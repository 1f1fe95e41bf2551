// What quorvale-bench says about itself: every benchmark explained in --help and in the README,
// its version, and a ratio table that tells which benchmark a filter left out.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/bench/json.h"
#include "tests/support/scratch_folder.h"
#include "tests/tools/run_tool.h"

namespace quorvale::testing {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

ToolRun RunBench(const std::vector<std::string>& args) {
  const ScratchFolder folder;
  return RunTool(QUORVALE_BENCH_EXE, args, folder.path());
}

std::set<std::string> RegisteredBenchmarks() {
  const ToolRun run = RunBench({"--benchmark_list_tests=true"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  return {lines.begin(), lines.end()};
}

// The names that begin the lines matching pattern (its first group).
std::set<std::string> NamesIn(const std::string& text, const std::regex& pattern) {
  std::set<std::string> names;
  for (const std::string& line : Lines(text)) {
    std::smatch match;
    if (std::regex_match(line, match, pattern)) names.insert(match[1]);
  }
  return names;
}

TEST(BenchHelpTest, ExplainsEveryBenchmarkInOneLineAndNoOther) {
  const std::set<std::string> registered = RegisteredBenchmarks();
  ASSERT_GE(registered.size(), 2u);
  const ToolRun help = RunBench({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(NamesIn(help.out, std::regex(R"(  (BM_\w+) +\S.*)")), registered) << help.out;
  EXPECT_NE(help.out.find("--benchmark_filter="), std::string::npos) << "the library's flags";
}

// A benchmark added or renamed without its line in the README's table fails here.
TEST(BenchHelpTest, TheReadmeTableNamesEveryBenchmarkAndNoOther) {
  const std::string readme = ReadFile(QUORVALE_README);
  ASSERT_FALSE(readme.empty());
  EXPECT_EQ(NamesIn(readme, std::regex(R"(\| `(BM_\w+)` \|.*)")), RegisteredBenchmarks());
}

TEST(BenchHelpTest, VersionIsTheProjectsOne) {
  const ToolRun run = RunBench({"--version"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, std::string("quorvale-bench ") + QUORVALE_VERSION + "\n");
}

// The library's own warning about how it was built is explained under the table exactly when
// the library says so, whatever the format.
TEST(BenchHelpTest, ExplainsTheLibrarysDebugWarningWhenItGivesOne) {
  const ToolRun run = RunBench({"--benchmark_filter=BM_Memcpy1MiB", "--benchmark_min_time=0.001",
                                "--benchmark_format=json"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::optional<Json> document = ParseJson(run.out);
  ASSERT_TRUE(document) << run.out;
  const Json* context = document->Find("context");
  ASSERT_NE(context, nullptr);
  const Json* build_type = context->Find("library_build_type");
  ASSERT_NE(build_type, nullptr);
  const bool explained = run.err.find("Debian's build") != std::string::npos;
  EXPECT_EQ(explained, build_type->text == "debug") << run.err;
}

struct RatioCase {
  const char* name;
  const char* filter;
  const char* ratio;
  std::string says;  // a pattern for how the ratio's row goes on, after its name
};

void PrintTo(const RatioCase& c, std::ostream* os) { *os << c.name; }

class RatioRowTest : public ::testing::TestWithParam<RatioCase> {};

TEST_P(RatioRowTest, SaysWhatTheRatioNeeds) {
  const ToolRun run = RunBench(
      {std::string("--benchmark_filter=") + GetParam().filter, "--benchmark_min_time=0.001"});
  std::string row;
  for (const std::string& line : Lines(run.err)) {
    if (line.rfind(std::string(GetParam().ratio) + " ", 0) == 0) row = line;
  }
  // A missed goal is the run's failure, named after the table.
  const bool missed = row.size() > 6 && row.compare(row.size() - 6, 6, "MISSED") == 0;
  EXPECT_EQ(run.exit_code, missed ? 1 : 0) << run.err;
  const std::string named = std::string("quorvale-bench: missed the goal ") + GetParam().ratio;
  EXPECT_EQ(run.err.find(named) != std::string::npos, missed) << run.err;
  ASSERT_FALSE(row.empty()) << run.err;
  EXPECT_TRUE(std::regex_match(row.substr(std::string(GetParam().ratio).size()),
                               std::regex(" +" + GetParam().says)))
      << row;
}

INSTANTIATE_TEST_SUITE_P(
    Filters, RatioRowTest,
    ::testing::Values(RatioCase{"LimitLeftOut", "BM_MapPass", "MapPass / DirectGather",
                                "needs BM_DirectGather, which the filter left out"},
                      RatioCase{"DeviceLeftOut", "BM_DirectGather", "MapPass / DirectGather",
                                "needs BM_MapPass, which the filter left out"},
                      RatioCase{"OneOfTwoLimitsLeftOut", "BM_StepFrame|BM_IdealFrame",
                                "StepFrame / (IdealFrame + DirectGather)",
                                "needs BM_DirectGather, which the filter left out"},
                      RatioCase{"BothKept", "BM_MapPass|BM_DirectGather", "MapPass / DirectGather",
                                R"([0-9]+\.[0-9]{3} <= 2\.0 (ok|MISSED))"},
                      RatioCase{"SumOfLimitsKept", "BM_StepFrame|BM_IdealFrame|BM_DirectGather",
                                "StepFrame / (IdealFrame + DirectGather)",
                                R"([0-9]+\.[0-9]{3} <= 1\.0 (ok|MISSED))"}),
    [](const ::testing::TestParamInfo<RatioCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace quorvale::testing
