// The whole export: the output folder, the frames, the contact sheet, the table and the period.
#pragma once

#include "tools/frames/options.h"

namespace quorvale::frames {

// The exit code: 0 when everything was written, 1 after one line on stderr that says why not.
int ExportPeriod(const Options& options);

}  // namespace quorvale::frames
