/*
 * Carries out the parsed command: help and version go to stdout with exit code 0, a usage error to
 * stderr with 2, and a run is left to the system's half.
 */
#include "platform/entry/launcher.h"

#include "platform/entry/command_line.h"

namespace quorvale::entry {

namespace {

constexpr int kUsageExitCode = 2;

}  // namespace

int Launch(const std::vector<std::string>& arguments) {
  const Command command = ParseCommandLine(arguments);
  switch (command.action) {
    case Action::kHelp:
      PrintToStdout(UsageText());
      return 0;
    case Action::kVersion:
      PrintToStdout(VersionText() + "\n");
      return 0;
    case Action::kUsageError:
      PrintToStderr(command.error + "\n" + UsageText());
      return kUsageExitCode;
    case Action::kRun:
      break;
  }
  // No picture means cat.bmp; an empty name never gets here.
  return command.picture ? RunProgramOnPicture(*command.picture) : RunProgramInCurrentFolder();
}

}  // namespace quorvale::entry
