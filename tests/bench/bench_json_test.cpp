// quorvale-bench with --benchmark_format=json: stdout is one JSON document and nothing else, and
// the ratio table still goes to stderr.
#include <gtest/gtest.h>

#include <set>

#include "tests/bench/json.h"
#include "tests/tools/frames_output.h"
#include "tests/tools/run_tool.h"

namespace quorvale::testing {
namespace {

TEST(BenchJsonTest, JsonFormatWritesJsonToStdoutAndTheTableToStderr) {
  const ScratchFolder folder;
  const ToolRun run = RunTool(QUORVALE_BENCH_EXE,
                              {"--benchmark_filter=BM_Memcpy1MiB|BM_DirectGather",
                               "--benchmark_min_time=0.001", "--benchmark_format=json"},
                              folder.path());
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::optional<std::set<std::string>> names = BenchmarkNames(run.out);
  ASSERT_TRUE(names) << "stdout is not Google Benchmark's JSON:\n" << run.out;
  EXPECT_EQ(*names, (std::set<std::string>{"BM_Memcpy1MiB", "BM_DirectGather"}));
  EXPECT_NE(run.err.find("ratio of medians"), std::string::npos) << run.err;
}

// The reader must refuse what is not JSON, or the test above would prove nothing.
TEST(JsonReaderTest, TakesJsonAndRefusesEverythingElse) {
  for (const char* good : {R"({"a": [1, -2.5e3, true, false, null, "x\"y"]})", " [] ", "{}"}) {
    EXPECT_TRUE(ParseJson(good)) << good;
  }
  for (const char* bad :
       {"", "-----\nBenchmark  Time  CPU\n", "{\"a\": 1} trailing", "[1, 2", "{\"a\" 1}", "[inf]",
        "[0x10]", "[nan]", "[tru]", "\"line\nbreak\"", "{\"a\": 1,}"}) {
    EXPECT_FALSE(ParseJson(bad)) << bad;
  }
}

}  // namespace
}  // namespace quorvale::testing
