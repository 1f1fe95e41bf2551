// The ratio table on medians made up for the case: a goal is met up to and including its limit,
// each one missed is named in a line after the table and counted, and a ratio that lacks one of
// its benchmarks is no miss.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "bench/ratio_table.h"

namespace quorvale::testing {
namespace {

using Run = benchmark::BenchmarkReporter::Run;

// Takes the runs the keeper forwards, and shows nothing.
class Silent : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>&) override {}
};

Run Median(const std::string& name, double nanoseconds) {
  Run run;
  run.run_name.function_name = name;
  run.run_type = Run::RT_Aggregate;
  run.aggregate_name = "median";
  run.iterations = 1;
  run.time_unit = benchmark::kNanosecond;
  run.cpu_accumulated_time = nanoseconds * 1e-9;
  run.real_accumulated_time = run.cpu_accumulated_time;
  return run;
}

// Every limit at 1000 ns (the gather too), so each device benchmark's time is its ratio times
// 1000, the step frame's times 2000.
std::vector<Run> Medians(double display, double map, double headless, double step) {
  return {Median("BM_IdealMagnify", 1000),    Median("BM_DirectGather", 1000),
          Median("BM_IdealFrame", 1000),      Median("BM_DisplayPass", display * 1000),
          Median("BM_MapPass", map * 1000),   Median("BM_HeadlessFrame", headless * 1000),
          Median("BM_StepFrame", step * 2000)};
}

struct TableCase {
  const char* name;
  std::vector<Run> runs;
  std::vector<std::string> missed;  // the lines naming each goal missed, in the table's order
};

void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }

class RatioTableTest : public ::testing::TestWithParam<TableCase> {};

TEST_P(RatioTableTest, NamesAndCountsEachGoalMissed) {
  Silent silent;
  bench::MedianKeeper keeper(&silent);
  keeper.ReportContext(benchmark::BenchmarkReporter::Context());
  keeper.ReportRuns(GetParam().runs);
  ::testing::internal::CaptureStderr();
  const int misses = bench::PrintRatios(keeper);
  const std::string table = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(misses, static_cast<int>(GetParam().missed.size())) << table;
  std::string expected_tail;
  for (const std::string& line : GetParam().missed) expected_tail += line + "\n";
  const std::size_t named = table.find("quorvale-bench: missed the goal");
  EXPECT_EQ(named == std::string::npos ? std::string() : table.substr(named), expected_tail)
      << table;
}

const char kStepMissed[] =
    "quorvale-bench: missed the goal StepFrame / (IdealFrame + DirectGather) <= 1.0 (measured "
    "1.060)";

INSTANTIATE_TEST_SUITE_P(
    Medians, RatioTableTest,
    ::testing::Values(
        TableCase{"AllMet", Medians(1.2, 1.3, 0.6, 0.9), {}},
        TableCase{"EachAtItsLimit", Medians(1.5, 2.0, 1.0, 1.0), {}},
        TableCase{"StepFrameMissed", Medians(1.2, 1.3, 0.6, 1.06), {kStepMissed}},
        TableCase{"TwoMissed",
                  Medians(1.6, 1.3, 0.6, 1.06),
                  {"quorvale-bench: missed the goal DisplayPass / IdealMagnify <= 1.5 (measured "
                   "1.600)",
                   kStepMissed}},
        TableCase{"AMissingLimitIsNoMiss",
                  {Median("BM_StepFrame", 5000), Median("BM_IdealFrame", 1000),
                   Median("BM_MapPass", 9000)},
                  {}}),
    [](const ::testing::TestParamInfo<TableCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace quorvale::testing
