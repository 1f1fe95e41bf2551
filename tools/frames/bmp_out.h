// 24-bit BMP files, for the program's loader to read.
#pragma once

#include <string>

#include "tools/frames/image.h"

namespace quorvale::frames {

// Empty on success, otherwise SDL's reason.
std::string SaveBmp(const Image& image, const std::string& path);

}  // namespace quorvale::frames
