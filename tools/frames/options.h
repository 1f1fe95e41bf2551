// The command line: which picture, which output folder, which steps, and how the animations look.
#pragma once

#include <string>
#include <vector>

#include "tools/frames/map_size.h"

namespace quorvale::frames {

// Ten thousand frames are some hundreds of megabytes already.
constexpr int kMaxSteps = 9999;
// A delay of less than two hundredths of a second is slowed down by many GIF viewers, and one of
// more than ten seconds is a slide show rather than an animation.
constexpr double kMinFps = 0.1;
constexpr double kMaxFps = 50;

struct Options {
  std::string picture = "cat.bmp";
  bool picture_given = false;  // false while the default, ./cat.bmp, is used
  std::string out = "frames";
  int size = kWindowMapSize;  // of the map's square
  int from = 0;
  int steps = kWindowPeriod;  // by default the map's period for the size
  double fps = 4;
  int scale = kWindowScale;  // by default the largest that fits the window's side
  bool label = false;
  bool animations = true;
  bool help = false;
  bool version = false;
};

struct ParsedOptions {
  Options options;
  std::string error;  // one line for the user; empty when the command line was understood
};

// args are the arguments after the program name.
ParsedOptions ParseOptions(const std::vector<std::string>& args);

const char* Usage();

}  // namespace quorvale::frames
