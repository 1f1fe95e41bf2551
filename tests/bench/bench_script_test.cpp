// scripts/bench as the README gives it, "scripts/bench --benchmark_format=json > out.json": the
// script's own chatter and the build's go to stderr, so stdout is one JSON document.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/bench/json.h"
#include "tests/support/scratch_folder.h"
#include "tests/tools/run_tool.h"

namespace quorvale::testing {
namespace {

TEST(BenchScriptTest, JsonFormatLeavesStdoutToTheJson) {
  const ScratchFolder folder;
  const ToolRun run = RunTool(QUORVALE_BENCH_SCRIPT,
                              {"--benchmark_filter=BM_Memcpy1MiB|BM_DirectGather",
                               "--benchmark_min_time=0.001", "--benchmark_format=json"},
                              folder.path());
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::optional<std::set<std::string>> names = BenchmarkNames(run.out);
  ASSERT_TRUE(names) << "stdout is not Google Benchmark's JSON:\n" << run.out;
  // The script asks for the median of ten repetitions of each.
  EXPECT_EQ(*names, (std::set<std::string>{"BM_Memcpy1MiB_median", "BM_DirectGather_median",
                                           "BM_Memcpy1MiB_mean", "BM_DirectGather_mean",
                                           "BM_Memcpy1MiB_stddev", "BM_DirectGather_stddev",
                                           "BM_Memcpy1MiB_cv", "BM_DirectGather_cv"}));
  EXPECT_NE(run.err.find("ratio of medians"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace quorvale::testing
