// The output folder as it is before a run: missing, empty, or one that an earlier run of this
// tool wrote (it carries the stamp). Anything else is refused, so that a run never removes or
// writes over a file that is not its own. Also the names of what a run writes, and the test of
// whether a name in an output folder is one of them: only such files, in a folder that carries
// the stamp, are ever removed.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace quorvale::frames {

// Marks an output folder as this tool's own.
inline constexpr char kStampName[] = ".quorvale-frames";
inline constexpr char kSheetName[] = "sheet.png";
inline constexpr char kTableName[] = "steps.tsv";
inline constexpr char kPeriodName[] = "period.webp";
inline constexpr char kPeriodGifName[] = "period.gif";

// The name of a step's frame: step-007.png, zero-padded to three digits or to the width of the
// last step, so the files sort in step order.
std::string StepFileName(int step, int last_step);

// True for the stamp, the sheet, the table, the two animations and a frame of any run: "step-" and
// three or more digits.
bool IsOwnName(std::string_view name);

struct OutputTarget {
  std::string shown;             // as the user gave it, for messages
  std::filesystem::path folder;  // absolute, with the links in it resolved
  bool exists = false;
  mode_t mode = 0;  // of the existing folder, which the new one takes over
};

// Empty when a run may replace what is at out; otherwise one line for the user. A missing out is
// made by the run, but not the folders it would be in.
std::string InspectOutput(const std::string& out, OutputTarget& target);

// Empty unless the picture is a file that the run would write over or remove.
std::string PictureInTheWay(const std::string& picture, const OutputTarget& target);

}  // namespace quorvale::frames
