// Narrow strings at the Win32 edge are in code page 932; SDL wants UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace quorvale::win32 {

// The UTF-8 form of CP932 text; a byte that is not valid CP932 becomes U+FFFD.
std::string Cp932ToUtf8(std::string_view text);

// The same for a nullable C string: null reads as the empty string.
std::string Cp932ToUtf8(const char* text);

}  // namespace quorvale::win32
