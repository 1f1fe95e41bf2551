/*
 * Turns the argument list into one Command in a single pass from left to right, and holds the
 * texts for help and version. The first help, version or error ends the pass, so nothing after it
 * is looked at. A pass that reaches the end leaves the action at its default, kRun, with or
 * without a picture.
 */
#include "platform/entry/command_line.h"

namespace quorvale::entry {

namespace {

const char kUsage[] =
    "usage: quorvale [PICTURE]\n"
    "Shows Arnold's cat map at work on a picture in a 512 x 512 window: one exact step every\n"
    "three seconds, and the picture back after 96 steps. Close the window to quit.\n"
    "  PICTURE        the picture to show (BMP, PNG, JPEG, GIF, WebP, TGA, PNM or DDS, read\n"
    "                 from its contents); without it, cat.bmp in the current folder\n"
    "  -h, --help     this text\n"
    "  -v, --version  the version\n"
    "Exit code 0 after the window is closed, 1 when the start failed (one line on stderr says\n"
    "why), 2 for a wrong command line.\n";

// A lone "-" is too short to be an option, so it is taken as a picture's name.
bool IsOption(const std::string& argument) { return argument.size() > 1 && argument[0] == '-'; }

Command UsageError(const std::string& line) {
  Command command;
  command.action = Action::kUsageError;
  command.error = line;
  return command;
}

}  // namespace

Command ParseCommandLine(const std::vector<std::string>& arguments) {
  Command command;
  bool options_ended = false;
  for (const std::string& argument : arguments) {
    // Lets a picture's name start with a dash: "-- -v" shows the file "-v". A second "--" is
    // itself a name.
    if (!options_ended && argument == "--") {
      options_ended = true;
    } else if (!options_ended && (argument == "-h" || argument == "--help")) {
      command.action = Action::kHelp;
      return command;
    } else if (!options_ended && (argument == "-v" || argument == "--version")) {
      command.action = Action::kVersion;
      return command;
    } else if (!options_ended && IsOption(argument)) {
      return UsageError("quorvale: unknown option '" + argument + "'");
    } else if (command.picture) {
      // Tested before the empty name, so "a.png" followed by "" is reported as a second picture.
      return UsageError("quorvale: one picture at most, but '" + argument + "' is a second");
    } else if (argument.empty()) {
      return UsageError("quorvale: the picture's name is empty");
    } else {
      command.picture = argument;
    }
  }
  return command;
}

const char* UsageText() { return kUsage; }

std::string VersionText() { return std::string("quorvale ") + QUORVALE_VERSION; }

}  // namespace quorvale::entry
