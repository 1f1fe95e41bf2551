// What the launcher makes of its arguments, the same on every system: an answer it gives by
// itself (--help, --version, a usage error) or the program to run, on a picture or on cat.bmp.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quorvale::entry {

enum class Action { kRun, kHelp, kVersion, kUsageError };

struct Command {
  Action action = Action::kRun;
  std::optional<std::string> picture;  // as the user gave it; none: cat.bmp of the current folder
  std::string error;                   // the one line of a usage error, without its line end
};

// arguments: what follows the program's name, in UTF-8.
Command ParseCommandLine(const std::vector<std::string>& arguments);

// For --help, and after a usage error's line.
const char* UsageText();
// For --version: "quorvale 1.0.0".
std::string VersionText();

}  // namespace quorvale::entry
