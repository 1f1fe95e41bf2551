// Runs the benchmarks as usual, and afterwards prints how far the device is from the ideal code:
// ratios of medians taken in this same run, so that they hold on a noisy machine.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/help.h"
#include "bench/ratio_table.h"

namespace quorvale::bench {
namespace {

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
