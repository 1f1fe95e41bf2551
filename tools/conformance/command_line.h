// The conformance check's command line: one folder to leave the targets in, or --help, or
// --version. Read before anything is opened, so that a mistake costs no window and no file.
#pragma once

#include <string>

namespace quorvale::conformance {

enum class Command { kRun, kHelp, kVersion, kRefuse };

struct CommandLine {
  Command command = Command::kRefuse;
  std::string folder;  // for kRun: an existing folder
  std::string error;   // for kRefuse: one line naming the cause, without the tool's name
};

CommandLine ParseCommandLine(int argc, char** argv);

// The text --help prints.
std::string Usage();

}  // namespace quorvale::conformance
