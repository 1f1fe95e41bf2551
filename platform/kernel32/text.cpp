// MultiByteToWideChar, and the conversions between CP932, UTF-16 and UTF-8 behind it: UTF-16 to
// UTF-8 with iconv, CP932 with the system's own decoder (linux/, web/).
#include "platform/kernel32/text.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/kernel32/iconv_converter.h"
#include "platform/kernel32/last_error.h"

namespace quorvale::kernel32 {
namespace {

constexpr UINT kShiftJisCodePage = 932;

constexpr char kUtf8Replacement[] = "\xEF\xBF\xBD";

bool IsAscii(std::string_view text) {
  // Where plain char is signed, a byte such as 0x82 is negative and would pass the test without
  // the cast.
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

int Fail(DWORD error) {
  // The empty reason clears the text kept from an earlier error, so FormatMessageA falls back on
  // the generic text for the code, if there is one.
  SetLastErrorWithReason(error, {});
  return 0;
}

std::string_view Input(LPCSTR bytes, int count) {
  if (count >= 0) return std::string_view(bytes, static_cast<std::size_t>(count));
  return std::string_view(bytes, std::strlen(bytes) + 1);  // the NUL is converted too
}

}  // namespace

std::string Cp932ToUtf8(std::string_view text) {
  if (IsAscii(text)) return std::string(text);
  WideText wide;
  // With no decoder the caller gets its CP932 bytes back unconverted.
  if (!Cp932ToUtf16(text, wide)) return std::string(text);
  return Utf16ToUtf8(wide.text);
}

std::string Cp932ToUtf8(const char* text) {
  return text == nullptr ? std::string() : Cp932ToUtf8(std::string_view(text));
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string units;
  // Low byte first whatever the host's byte order, to match "UTF-16LE" below: U+3042 becomes 0x42,
  // 0x30.
  for (const char16_t unit : text) {
    units.push_back(static_cast<char>(unit & 0xFF));
    units.push_back(static_cast<char>(unit >> 8));
  }
  Converter converter("UTF-8", "UTF-16LE");
  if (!converter.Usable()) return {};
  std::string utf8;
  // Skipping two bytes drops one whole unit; skipping one would misalign every unit after it.
  converter.Convert(units, kUtf8Replacement, 2, utf8);
  return utf8;
}

std::string Utf16ToUtf8(const char16_t* text) {
  return text == nullptr ? std::string() : Utf16ToUtf8(std::u16string_view(text));
}

}  // namespace quorvale::kernel32

int WINAPI MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                               LPWSTR lpWideCharStr, int cchWideChar) {
  using namespace quorvale::kernel32;
  // Must precede Input, which takes any negative count as NUL-terminated; only -1 may mean that. A
  // null output buffer passes only with cchWideChar 0.
  if (CodePage != kShiftJisCodePage || (dwFlags & ~DWORD{MB_ERR_INVALID_CHARS}) != 0 ||
      lpMultiByteStr == nullptr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 ||
      (cchWideChar > 0 && lpWideCharStr == nullptr)) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  WideText wide;
  if (!Cp932ToUtf16(Input(lpMultiByteStr, cbMultiByte), wide)) return Fail(ERROR_INVALID_PARAMETER);
  if (wide.had_invalid && (dwFlags & MB_ERR_INVALID_CHARS) != 0) {
    return Fail(ERROR_NO_UNICODE_TRANSLATION);
  }
  const auto needed = static_cast<int>(wide.text.size());
  // A size query: "AB" with cbMultiByte -1 gives 3, the NUL included, but 2 with cbMultiByte 2.
  if (cchWideChar == 0) return needed;
  // Checked before the copy, so a buffer that is too small is left untouched.
  if (needed > cchWideChar) return Fail(ERROR_INSUFFICIENT_BUFFER);
  std::copy(wide.text.begin(), wide.text.end(), lpWideCharStr);
  return needed;
}
