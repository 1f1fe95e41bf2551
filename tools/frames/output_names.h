// The names of what a run writes, and the test of whether a name in an output folder is one of
// them: only such files, in a folder that carries the stamp, are ever removed.
#pragma once

#include <string>
#include <string_view>

namespace quorvale::frames {

// Marks an output folder as this tool's own.
inline constexpr char kStampName[] = ".quorvale-frames";
inline constexpr char kSheetName[] = "sheet.png";
inline constexpr char kTableName[] = "steps.tsv";

// The name of a step's frame: step-007.png, zero-padded to three digits or to the width of the
// last step, so the files sort in step order.
std::string StepFileName(int step, int last_step);

// True for the stamp, the sheet, the table and a frame of any run: "step-" and three or more
// digits.
bool IsOwnName(std::string_view name);

}  // namespace quorvale::frames
