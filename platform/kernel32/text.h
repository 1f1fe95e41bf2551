// Wide (UTF-16) text at the Win32 edge: made from code page 932 for MultiByteToWideChar, and
// read back as UTF-8 for SDL and for stderr.
#pragma once

#include <string>
#include <string_view>

namespace quorvale::win32 {

struct WideText {
  std::u16string text;
  bool had_invalid = false;  // some bytes were not CP932 and became U+FFFD
};

// False only if the conversion itself is unavailable.
bool Cp932ToUtf16(std::string_view bytes, WideText& wide);

// A unit that is not valid UTF-16 (a lone surrogate) becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// The same for a nullable, NUL-terminated string: null reads as the empty string.
std::string Utf16ToUtf8(const char16_t* text);

}  // namespace quorvale::win32
