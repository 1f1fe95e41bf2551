// The program run on a stood-in picture, as a child of the launcher: its stderr comes back
// through a pipe and is passed on with the user's names, so whatever ends the child (an exit
// from deep inside, a crash) the launcher still passes its last line on and removes the folder.
#pragma once

#include <string>
#include <vector>

#include "platform/entry/stand_in_names.h"

namespace quorvale::entry {

// The child's exit code; a child ended by a signal has the launcher end by the same signal, once
// the caller has cleaned up (see EndLikeTheChild).
struct ChildEnd {
  int exit_code = 1;
  int signal = 0;
  std::vector<std::string> box_lines;  // its failure, where the launcher has no stderr
};

ChildEnd RunProgramAsChild(const StandInNames& names);

// Shows the box lines, as the program would have, then ends the launcher as the child ended, so
// its parent sees the same status.
[[noreturn]] void EndLikeTheChild(const ChildEnd& end);

}  // namespace quorvale::entry
