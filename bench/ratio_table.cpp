/*
 * Keeps one CPU time per benchmark while the library reports its runs, then divides sums of those
 * times to get a ratio for each goal. Reports are recorded first and then passed on to the wrapped
 * reporter. The table has to be printed after the runs are over, because a benchmark not yet
 * reported is taken for one the filter left out.
 */
#include "bench/ratio_table.h"

#include <cstdio>
#include <sstream>

#include "bench/goals.h"
#include "bench/help.h"

namespace quorvale::bench {
namespace {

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

}  // namespace

bool MedianKeeper::ReportContext(const Context& context) {
  std::ostringstream text;
  PrintBasicContext(&text, context);
  library_context_ = text.str();
  started_ = true;
  return shown_->ReportContext(context);
}

void MedianKeeper::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    const std::string& name = run.run_name.function_name;
    // Noted before the error check, so a benchmark whose only run failed is later said to have
    // given no time, not to have been left out.
    ran_.insert(name);
    if (run.error_occurred) continue;
    if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
      medians_[name] = run.GetAdjustedCPUTime();
    } else if (run.run_type == Run::RT_Iteration && run.repetitions <= 1) {
      // Without repetitions the single run stands in for the median; with 5, each run carries
      // repetitions of 5 and is passed over.
      medians_[name] = run.GetAdjustedCPUTime();
    }
  }
  shown_->ReportRuns(runs);
}

int PrintRatios(const MedianKeeper& keeper) {
  std::fprintf(stderr, "\n%-42s %8s %6s\n", "ratio of medians (CPU time)", "measured", "goal");
  std::string missed;
  int misses = 0;
  for (const Goal& goal : kGoals) {
    if (const std::string missing = Missing(keeper, goal); !missing.empty()) {
      std::fprintf(stderr, "%-42s %s\n", goal.ratio, missing.c_str());
      // Not counted as a miss, so a filtered run can still succeed.
      continue;
    }
    // Missing has ruled out times of zero or less, so a denominator that names a benchmark is
    // positive.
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

}  // namespace quorvale::bench
