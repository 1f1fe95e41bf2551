// MultiByteToWideChar, and the conversions between CP932, UTF-16 and UTF-8 behind it, with
// glibc's iconv.
#include "platform/kernel32/text.h"

#include <iconv.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/kernel32/last_error.h"

namespace quorvale::kernel32 {
namespace {

constexpr UINT kShiftJisCodePage = 932;

// Owns one iconv descriptor for one pair of encodings. iconv_open signals failure with -1, so
// callers test Usable() before they call Convert.
class Converter {
 public:
  Converter(const char* to, const char* from) : descriptor_(iconv_open(to, from)) {}
  ~Converter() {
    if (Usable()) iconv_close(descriptor_);
  }
  // A copy would close the same descriptor a second time.
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool Usable() const { return descriptor_ != reinterpret_cast<iconv_t>(-1); }

  // All of input into output; a sequence that does not convert is replaced and skipped, one
  // input unit at a time. Returns whether any had to be.
  bool Convert(std::string input, std::string_view replacement, std::size_t unit,
               std::string& output) {
    // Four bytes out per byte in covers every pair here, a replacement included.
    output.assign(input.size() * 4 + 8, '\0');
    // iconv advances all four of these, so after an error in stands at the sequence that failed
    // and what came before it is already in output.
    char* in = input.data();
    std::size_t in_left = input.size();
    char* out = output.data();
    std::size_t out_left = output.size();
    bool replaced = false;
    // Converting the CP932 bytes 41 81 to UTF-16LE, 41 gives 41 00, then the lone lead byte 81
    // fails as cut off and FD FF takes its place: 4 of the 16 bytes are used and the resize drops
    // the rest.
    while (in_left > 0 && iconv(descriptor_, &in, &in_left, &out, &out_left) == std::size_t(-1)) {
      // Running out of room is no bad sequence: skipping input would not cure it, and the
      // replacement could run past the buffer.
      if (errno == E2BIG) break;
      out = std::copy(replacement.begin(), replacement.end(), out);
      out_left -= replacement.size();
      const std::size_t skip = std::min(unit, in_left);
      in += skip;
      in_left -= skip;
      replaced = true;
    }
    output.resize(output.size() - out_left);
    return replaced;
  }

 private:
  iconv_t descriptor_;
};

constexpr char kUtf16Replacement[] = "\xFD\xFF";  // U+FFFD, little-endian
constexpr char kUtf8Replacement[] = "\xEF\xBF\xBD";

// The cast matters where char is signed: 0x82 would read as negative and pass for ASCII.
bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

int Fail(DWORD error) {
  SetLastErrorWithReason(error, {});
  return 0;
}

// The view borrows the caller's bytes. MultiByteToWideChar has already refused null and counts
// below -1.
std::string_view Input(LPCSTR bytes, int count) {
  if (count >= 0) return std::string_view(bytes, static_cast<std::size_t>(count));
  return std::string_view(bytes, std::strlen(bytes) + 1);  // the NUL is converted too
}

}  // namespace

bool Cp932ToUtf16(std::string_view bytes, WideText& wide) {
  // Naming the byte order keeps iconv from putting a byte order mark in front.
  Converter converter("UTF-16LE", "CP932");
  if (!converter.Usable()) return false;
  std::string units;
  wide.had_invalid = converter.Convert(std::string(bytes), {kUtf16Replacement, 2}, 1, units);
  wide.text.resize(units.size() / 2);
  for (std::size_t i = 0; i < wide.text.size(); ++i) {
    // Joined low byte first whatever the host's order, and unsigned so that no sign bits spread:
    // CP932 82 A0 arrives as 42 30 and becomes 0x3042.
    wide.text[i] = static_cast<char16_t>(static_cast<unsigned char>(units[2 * i]) |
                                         (static_cast<unsigned char>(units[2 * i + 1]) << 8));
  }
  return true;
}

std::string Cp932ToUtf8(std::string_view text) {
  if (IsAscii(text)) return std::string(text);
  Converter converter("UTF-8", "CP932");
  if (!converter.Usable()) return std::string(text);
  std::string utf8;
  converter.Convert(std::string(text), kUtf8Replacement, 1, utf8);
  return utf8;
}

std::string Cp932ToUtf8(const char* text) {
  return text == nullptr ? std::string() : Cp932ToUtf8(std::string_view(text));
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string units;
  for (const char16_t unit : text) {
    units.push_back(static_cast<char>(unit & 0xFF));
    units.push_back(static_cast<char>(unit >> 8));
  }
  Converter converter("UTF-8", "UTF-16LE");
  if (!converter.Usable()) return {};
  std::string utf8;
  // Skips whole two-byte units; a single byte past a lone surrogate would pair up halves of
  // neighbouring units from there on.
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
  if (CodePage != kShiftJisCodePage || (dwFlags & ~DWORD{MB_ERR_INVALID_CHARS}) != 0 ||
      lpMultiByteStr == nullptr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 ||
      (cchWideChar > 0 && lpWideCharStr == nullptr)) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  WideText wide;
  if (!Cp932ToUtf16(Input(lpMultiByteStr, cbMultiByte), wide)) return Fail(ERROR_INVALID_PARAMETER);
  // Tested before the length query below, so a strict caller hears of bad bytes even when asking
  // only for the size.
  if (wide.had_invalid && (dwFlags & MB_ERR_INVALID_CHARS) != 0) {
    return Fail(ERROR_NO_UNICODE_TRANSLATION);
  }
  const auto needed = static_cast<int>(wide.text.size());
  if (cchWideChar == 0) return needed;
  // Nothing is written unless all of it fits: "A" with a count of -1 needs 2 units, NUL included,
  // so room for 1 fails.
  if (needed > cchWideChar) return Fail(ERROR_INSUFFICIENT_BUFFER);
  std::copy(wide.text.begin(), wide.text.end(), lpWideCharStr);
  return needed;
}
