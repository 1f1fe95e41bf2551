// The program run on a stood-in picture, as a child process of the launcher started in the
// private folder: its stderr comes back through a pipe and is passed on with the user's names, to
// the launcher's stderr or, where it has none (a picture dropped on the .exe), into the program's
// box once it has ended. The child lives in a job that ends with the launcher.
#pragma once

#include <string>
#include <vector>

#include "platform/entry/stand_in_names.h"

namespace quorvale::entry {

struct ChildEnd {
  int exit_code = 1;
  std::vector<std::string> box_lines;  // its failure, where the launcher has no stderr
};

ChildEnd RunProgramAsChild(const StandInNames& names);

// Whether this process is that child, told by its environment; the mark is cleared on the way.
bool IsTheProgramsChild();

void ShowInBoxes(const std::vector<std::string>& lines);

}  // namespace quorvale::entry
