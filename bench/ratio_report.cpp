// Runs the benchmarks as usual, and afterwards prints how far the device is from the ideal code:
// ratios of medians taken in this same run, so that they hold on a noisy machine.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bench/goals.h"
#include "bench/help.h"

namespace quorvale::bench {
namespace {

// Forwards every report to the reporter the flags asked for, and keeps each benchmark's median
// (a single run's time when there are no repetitions to take one from).
class MedianKeeper : public benchmark::BenchmarkReporter {
 public:
  // shown belongs to the library.
  explicit MedianKeeper(benchmark::BenchmarkReporter* shown) : shown_(shown) {}

  bool ReportContext(const Context& context) override {
    std::ostringstream text;
    PrintBasicContext(&text, context);
    library_context_ = text.str();
    started_ = true;
    return shown_->ReportContext(context);
  }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const std::string& name = run.run_name.function_name;
      ran_.insert(name);
      if (run.error_occurred) continue;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        medians_[name] = run.GetAdjustedCPUTime();
      } else if (run.run_type == Run::RT_Iteration && run.repetitions <= 1) {
        medians_[name] = run.GetAdjustedCPUTime();
      }
    }
    shown_->ReportRuns(runs);
  }
  void Finalize() override { shown_->Finalize(); }

  double Median(const std::string& name) const {
    const auto found = medians_.find(name);
    return found == medians_.end() ? 0.0 : found->second;
  }
  bool Ran(const std::string& name) const { return ran_.count(name) != 0; }
  const std::string& LibraryContext() const { return library_context_; }
  // False when nothing ran: only listed, or nothing matched the filter.
  bool Started() const { return started_; }

 private:
  benchmark::BenchmarkReporter* shown_;
  std::map<std::string, double> medians_;
  std::set<std::string> ran_;
  std::string library_context_;
  bool started_ = false;
};

double Sum(const MedianKeeper& keeper, const std::vector<const char*>& names) {
  double total = 0;
  for (const char* name : names) total += keeper.Median(name);
  return total;
}

// Why a ratio has no value, or nothing when it has one: the first of its benchmarks that the
// filter left out or that gave no time.
std::string Missing(const MedianKeeper& keeper, const Goal& goal) {
  std::vector<const char*> names = goal.numerator;
  names.insert(names.end(), goal.denominator.begin(), goal.denominator.end());
  for (const char* name : names) {
    if (!keeper.Ran(name)) return std::string("needs ") + name + ", which the filter left out";
    if (keeper.Median(name) <= 0) return std::string("needs ") + name + ", which gave no time";
  }
  return {};
}

// The table goes to stderr, so that a machine-readable format on stdout stays clean. Returns how
// many goals were missed, each named in a line of its own after the table.
int PrintRatios(const MedianKeeper& keeper) {
  std::fprintf(stderr, "\n%-42s %8s %6s\n", "ratio of medians (CPU time)", "measured", "goal");
  std::string missed;
  int misses = 0;
  for (const Goal& goal : kGoals) {
    if (const std::string missing = Missing(keeper, goal); !missing.empty()) {
      std::fprintf(stderr, "%-42s %s\n", goal.ratio, missing.c_str());
      continue;
    }
    const double ratio = Sum(keeper, goal.numerator) / Sum(keeper, goal.denominator);
    const bool met = ratio <= goal.at_most;
    std::fprintf(stderr, "%-42s %8.3f <=%4.1f %s\n", goal.ratio, ratio, goal.at_most,
                 met ? "ok" : "MISSED");
    if (met) continue;
    char line[160];
    std::snprintf(line, sizeof line, "quorvale-bench: missed the goal %s <= %.1f (measured %.3f)\n",
                  goal.ratio, goal.at_most, ratio);
    missed += line;
    ++misses;
  }
  PrintTableFooter(keeper.LibraryContext());
  std::fputs(missed.c_str(), stderr);
  return misses;
}

bool Asks(int argc, char** argv, const char* flag) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], flag) == 0) return true;
  }
  return false;
}

}  // namespace
}  // namespace quorvale::bench

int main(int argc, char** argv) {
  using namespace quorvale::bench;
  if (Asks(argc, argv, "--version")) {
    PrintVersion();
    return 0;
  }
  benchmark::Initialize(&argc, argv, PrintHelp);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Initialize has taken its flags out of argv by now, so the format is the one it parsed.
  MedianKeeper keeper(benchmark::CreateDefaultDisplayReporter());
  benchmark::RunSpecifiedBenchmarks(&keeper);
  const int misses = keeper.Started() ? PrintRatios(keeper) : 0;
  benchmark::Shutdown();
  return misses > 0 ? 1 : 0;
}
