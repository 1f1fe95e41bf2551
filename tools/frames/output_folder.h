// The output folder as it is before a run: missing, empty, or one that an earlier run of this
// tool wrote (it carries the stamp). Anything else is refused, so that a run never removes or
// writes over a file that is not its own.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace quorvale::frames {

struct OutputTarget {
  std::string shown;             // as the user gave it, for messages
  std::filesystem::path folder;  // absolute, with the links in it resolved
  bool exists = false;
  mode_t mode = 0;  // of the existing folder, which the new one takes over
};

// Empty when a run may replace what is at out; otherwise one line for the user.
std::string InspectOutput(const std::string& out, OutputTarget& target);

// Empty unless the picture is a file that the run would write over or remove.
std::string PictureInTheWay(const std::string& picture, const OutputTarget& target);

}  // namespace quorvale::frames
