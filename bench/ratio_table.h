// The ratio table: each benchmark's median kept as the runs are reported, and the device's ratios
// to its limits printed against their goals.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace quorvale::bench {

// Forwards every report to the reporter the flags asked for, and keeps each benchmark's median
// (a single run's time when there are no repetitions to take one from).
class MedianKeeper : public benchmark::BenchmarkReporter {
 public:
  // shown belongs to the library.
  explicit MedianKeeper(benchmark::BenchmarkReporter* shown) : shown_(shown) {}

  bool ReportContext(const Context& context) override;
  void ReportRuns(const std::vector<Run>& runs) override;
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

// Prints the table on stderr, so that a machine-readable format on stdout stays clean, with a
// line after it for each goal missed; returns how many were.
int PrintRatios(const MedianKeeper& keeper);

}  // namespace quorvale::bench
