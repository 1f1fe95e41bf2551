// Runs the benchmarks as usual, and afterwards prints how far the device is from the ideal code:
// ratios of medians taken in this same run, so that they hold on a noisy machine.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Forwards every report to the reporter the flags asked for, and keeps each benchmark's median.
class MedianKeeper : public benchmark::BenchmarkReporter {
 public:
  // shown belongs to the library.
  explicit MedianKeeper(benchmark::BenchmarkReporter* shown) : shown_(shown) {}

  bool ReportContext(const Context& context) override { return shown_->ReportContext(context); }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        medians_[run.run_name.function_name] = run.GetAdjustedCPUTime();
      }
    }
    shown_->ReportRuns(runs);
  }
  void Finalize() override { shown_->Finalize(); }

  double Median(const std::string& name) const {
    const auto found = medians_.find(name);
    return found == medians_.end() ? 0.0 : found->second;
  }

 private:
  benchmark::BenchmarkReporter* shown_;
  std::map<std::string, double> medians_;
};

struct Goal {
  const char* ratio;
  std::vector<const char*> numerator;
  std::vector<const char*> denominator;
  double at_most;
};

const Goal kGoals[] = {
    {"DisplayPass / IdealMagnify", {"BM_DisplayPass"}, {"BM_IdealMagnify"}, 1.5},
    {"MapPass / DirectGather", {"BM_MapPass"}, {"BM_DirectGather"}, 2.0},
    {"HeadlessFrame / IdealFrame", {"BM_HeadlessFrame"}, {"BM_IdealFrame"}, 1.0},
    {"StepFrame / (IdealFrame + DirectGather)",
     {"BM_StepFrame"},
     {"BM_IdealFrame", "BM_DirectGather"},
     1.0},
};

double Sum(const MedianKeeper& keeper, const std::vector<const char*>& names) {
  double total = 0;
  for (const char* name : names) total += keeper.Median(name);
  return total;
}

// The table goes to stderr, so that a machine-readable format on stdout stays clean.
void PrintRatios(const MedianKeeper& keeper) {
  std::fprintf(stderr, "\n%-42s %8s %6s\n", "ratio of medians (CPU time)", "measured", "goal");
  for (const Goal& goal : kGoals) {
    const double below = Sum(keeper, goal.denominator);
    if (below <= 0 || Sum(keeper, goal.numerator) <= 0) {
      std::fprintf(stderr, "%-42s %8s %6s\n", goal.ratio, "not run", "");
      continue;
    }
    const double ratio = Sum(keeper, goal.numerator) / below;
    std::fprintf(stderr, "%-42s %8.3f <=%4.1f %s\n", goal.ratio, ratio, goal.at_most,
                 ratio <= goal.at_most ? "ok" : "MISSED");
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Initialize has taken its flags out of argv by now, so the format is the one it parsed.
  MedianKeeper keeper(benchmark::CreateDefaultDisplayReporter());
  benchmark::RunSpecifiedBenchmarks(&keeper);
  PrintRatios(keeper);
  benchmark::Shutdown();
  return 0;
}
