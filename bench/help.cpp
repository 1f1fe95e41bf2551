/*
 * Writes the benchmark program's own texts from fixed strings and two tables, the benchmark
 * descriptions kept here and the goals in kGoals. Help and version go to stdout, while the footer
 * goes to stderr so that it can't mix with results in JSON or CSV. The help and the footer share
 * one constant for the library's debug warning, the help to quote it and the footer to search for
 * it.
 */
#include "bench/help.h"

#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/goals.h"

namespace quorvale::bench {

namespace {

// Every benchmark by name, in the order they are registered. A limit is the same work written as
// plainly as C++ allows, so the device cannot be expected to do better than it by much.
const char* const kBenchmarks[][2] = {
    {"BM_Memcpy1MiB",
     "limit: 1 MiB copied by memcpy, the memory's speed, what a Present that copied would pay"},
    {"BM_IdealMagnify",
     "limit: 128x128 texels written 4x larger by plain loops, as the display pass must"},
    {"BM_DirectGather",
     "limit: one map step as a plain gather, every texel read once and written once"},
    {"BM_IdealFrame",
     "limit: colour and depth filled, the picture magnified: a frame's writes, done plainly"},
    {"BM_Clear", "the device's clear of colour and depth; it is deferred, so this is bookkeeping"},
    {"BM_DisplayPass",
     "the display pass: a 128x128 target drawn onto the 512x512 back buffer, the two in turn"},
    {"BM_MapPass", "one step of the map: four triangles from one render target into the other"},
    {"BM_Present", "Present alone: the back buffer lent, uncopied, to a sink with no window"},
    {"BM_HeadlessFrame",
     "a frame of the main loop with no step due: clear, display pass (a repeat: skipped), Present"},
    {"BM_StepFrame", "a frame with a step: clear, map pass, display pass, Present"},
    {"BM_SizedMapPass128", "a map step of quorvale-frames --size 128: the program's draw at 128"},
    {"BM_SizedMapPass512", "the same at --size 512, with the tables built for 512"},
    {"BM_SizedMapPass2048", "the same at --size 2048, with the tables built for 2048"},
    {"BM_SizedGather128", "limit: the step at 128 as a plain gather, for BM_SizedMapPass128"},
    {"BM_SizedGather512", "limit: the same at 512"},
    {"BM_SizedGather2048", "limit: the same at 2048"},
};

// Compared byte for byte with the library's output, so it must keep the library's exact wording;
// with any other spelling the footer's explanation silently stops appearing.
const char kDebugWarning[] = "Library was built as DEBUG";

}  // namespace

// The benchmark list comes from kBenchmarks, not from the library's registry, so a new benchmark
// needs a row there to be listed. Goals are read from kGoals and show up by themselves.
void PrintHelp() {
  std::printf(
      "usage: quorvale-bench [--version] [Google Benchmark's flags, below]\n"
      "Times the software device on the program's passes and frames and, in the same run, the\n"
      "limits they are held against. The ratio table after the run goes to stderr, so that\n"
      "--benchmark_format=json or csv leaves stdout to the results.\n\nThe benchmarks:\n");
  for (const auto& benchmark : kBenchmarks) {
    // The width is a minimum and never cuts: BM_Clear gets nine spaces of padding, a longer name
    // is printed whole.
    std::printf("  %-17s %s\n", benchmark[0], benchmark[1]);
  }
  std::printf("\nThe ratios of the medians of CPU time, each against its goal:\n");
  // One decimal is shown, so a goal of 1.54 would read as 1.5.
  for (const Goal& goal : kGoals) std::printf("  %-40s at most %.1f\n", goal.ratio, goal.at_most);
  // The sample filter keeps BM_DisplayPass with BM_IdealMagnify, and BM_MapPass with
  // BM_DirectGather.
  std::printf(
      "A ratio needs both of its benchmarks: a filter keeps them with e.g.\n"
      "--benchmark_filter='Pass|Ideal|Gather'.\n"
      "The library's warning \"%s\" is about the Google Benchmark that Debian\n"
      "ships, built without NDEBUG; the timed loops themselves are compiled here, optimised.\n\n"
      "Google Benchmark's own flags:\n",
      kDebugWarning);
  // Must stay last, since the text just printed ends in the heading for these flags.
  benchmark::PrintDefaultHelp();
}

void PrintVersion() { std::printf("quorvale-bench %s\n", QUORVALE_VERSION); }

void PrintTableFooter(const std::string& library_context) {
  std::fprintf(stderr,
               "What each benchmark times and why its limit is one: quorvale-bench --help\n");
  // A substring search, so the warning may stand anywhere in the context; an empty context leaves
  // only the pointer to --help.
  if (library_context.find(kDebugWarning) != std::string::npos) {
    // The console shows the warning; JSON has it as "library_build_type": "debug".
    std::fprintf(stderr,
                 "Google Benchmark says it was built as DEBUG: that is Debian's build of the\n"
                 "library, not this program, whose timed loops are compiled here, optimised.\n");
  }
}

}  // namespace quorvale::bench
