/*
 * Judges the arguments and answers with a value; nothing here prints or exits, so the caller does
 * both. The first argument alone picks the command, a surplus one is refused next, and the folder
 * is looked at last, so a mistake in the wording is reported before one about the disk.
 */
#include "tools/conformance/command_line.h"

#include <string>
#include <utility>

#include "tools/conformance/folder_problem.h"
#include "tools/conformance/system_notes.h"

namespace quorvale::conformance {

namespace {

const char kUsage[] =
    "usage: quorvale-conformance FOLDER\n"
    "Draws the program's seed, 1, 48 and 96 steps and the display with the program's own\n"
    "tables on this system's Direct3D 8 device and checks each against the mathematics (one\n"
    "line each on stdout), then draws fifteen random triangle lists and fans with shared edges.\n"
    "Every target it reads is left in FOLDER, which must exist, as NAME.pixels for\n"
    "quorvale-conformance-compare.\n"
    "Exit code 0 when the program's draws are exact, 1 when a pixel is wrong, 2 when it\n"
    "cannot run (a usage mistake, a missing or unwritable FOLDER, no device).\n"
    "  --help     this text\n"
    "  --version  the version\n";

// Leaves command at its default, kRefuse: the header's initialiser is what makes this a refusal.
CommandLine Refuse(std::string error) {
  CommandLine refused;
  refused.error = std::move(error);
  return refused;
}

}  // namespace

CommandLine ParseCommandLine(int argc, char** argv) {
  if (argc < 2) return Refuse("no FOLDER given; usage: quorvale-conformance FOLDER (see --help)");
  const std::string first = argv[1];
  CommandLine parsed;
  if (first == "--help" || first == "-h") {
    parsed.command = Command::kHelp;
  } else if (first == "--version") {
    parsed.command = Command::kVersion;
  } else if (first.size() > 1 && first[0] == '-') {
    return Refuse("unknown option '" + first + "'; see --help");
  } else {
    // A lone "-" comes here too and is taken as a folder's name.
    parsed.command = Command::kRun;
    parsed.folder = first;
  }
  // Placed after the chain so that it covers the options as well: "--help x" is refused, not
  // answered.
  if (argc > 2) return Refuse("unexpected argument '" + std::string(argv[2]) + "'; see --help");
  if (parsed.command == Command::kRun) {
    if (std::string problem = FolderProblem(parsed.folder); !problem.empty()) {
      return Refuse(std::move(problem));
    }
  }
  return parsed;
}

std::string Usage() { return std::string(kUsage) + DisplayHelp(); }

}  // namespace quorvale::conformance
