// Where the labels' font is: DejaVu Sans, asked of fontconfig first, then at Debian's own path.
#pragma once

#include <string>

namespace quorvale::frames {

// Empty when no DejaVu Sans is installed.
std::string FindLabelFont();

}  // namespace quorvale::frames
