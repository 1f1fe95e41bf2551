// CP932 to UTF-16 with glibc's iconv, which knows the code page by that name.
#include "platform/kernel32/iconv_converter.h"
#include "platform/kernel32/text.h"

namespace quorvale::kernel32 {
namespace {

constexpr char kUtf16Replacement[] = "\xFD\xFF";  // U+FFFD, little-endian

}  // namespace

bool Cp932ToUtf16(std::string_view bytes, WideText& wide) {
  Converter converter("UTF-16LE", "CP932");
  if (!converter.Usable()) return false;
  std::string units;
  wide.had_invalid = converter.Convert(std::string(bytes), {kUtf16Replacement, 2}, 1, units);
  wide.text.resize(units.size() / 2);
  for (std::size_t i = 0; i < wide.text.size(); ++i) {
    wide.text[i] = static_cast<char16_t>(static_cast<unsigned char>(units[2 * i]) |
                                         (static_cast<unsigned char>(units[2 * i + 1]) << 8));
  }
  return true;
}

}  // namespace quorvale::kernel32
