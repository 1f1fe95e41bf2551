// Names the layer compares without regard to case: window classes, as Windows does, and video
// drivers, as SDL does.
#pragma once

#include <algorithm>
#include <cctype>
#include <string_view>

namespace quorvale::win32 {

inline bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace quorvale::win32
