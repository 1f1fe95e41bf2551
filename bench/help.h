// What quorvale-bench says about itself: --help, --version, and the lines under the ratio table.
#pragma once

#include <string>

namespace quorvale::bench {

// One line per benchmark, the goals, then the library's own flags; on stdout.
void PrintHelp();

void PrintVersion();

// The lines under the ratio table, on stderr. library_context is what the library prints about
// the machine and itself before the first benchmark.
void PrintTableFooter(const std::string& library_context);

}  // namespace quorvale::bench
