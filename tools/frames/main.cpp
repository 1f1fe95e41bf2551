// quorvale-frames: exports every step of one period of the map through the program's renderer.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/frames/export_period.h"
#include "tools/frames/options.h"

int main(int argc, char** argv) {
  using namespace quorvale::frames;
  const ParsedOptions parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "%s\n", parsed.error.c_str());
    return 1;
  }
  if (parsed.options.help) {
    std::fputs(Usage(), stdout);
    return 0;
  }
  return ExportPeriod(parsed.options);
}
