// The command line: which picture, which output folder, how many steps.
#pragma once

#include <string>
#include <vector>

namespace quorvale::frames {

// Ten thousand frames are some hundreds of megabytes already.
constexpr int kMaxSteps = 9999;

struct Options {
  std::string picture = "cat.bmp";
  std::string out = "frames";
  int steps = 96;
  bool help = false;
};

struct ParsedOptions {
  Options options;
  std::string error;  // one line for the user; empty when the command line was understood
};

// args are the arguments after the program name.
ParsedOptions ParseOptions(const std::vector<std::string>& args);

const char* Usage();

}  // namespace quorvale::frames
