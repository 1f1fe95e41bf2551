// Text at the Win32 edge: narrow strings are in code page 932, wide ones in UTF-16, and SDL and
// stderr want UTF-8. MultiByteToWideChar makes the wide form; the rest read either as UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace quorvale::kernel32 {

struct WideText {
  std::u16string text;
  bool had_invalid = false;  // some bytes were not CP932 and became U+FFFD
};

// False only if the conversion itself is unavailable.
bool Cp932ToUtf16(std::string_view bytes, WideText& wide);

// The UTF-8 form of CP932 text; a byte that is not valid CP932 becomes U+FFFD.
std::string Cp932ToUtf8(std::string_view text);

// The same for a nullable C string: null reads as the empty string.
std::string Cp932ToUtf8(const char* text);

// A unit that is not valid UTF-16 (a lone surrogate) becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// The same for a nullable, NUL-terminated string: null reads as the empty string.
std::string Utf16ToUtf8(const char16_t* text);

}  // namespace quorvale::kernel32
