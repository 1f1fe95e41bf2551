#include "platform/win32/cp932_text.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace quorvale::win32 {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";
// One CP932 byte never needs more than three bytes of UTF-8 (half-width katakana, U+FFFD).
constexpr std::size_t kUtf8BytesPerByte = 3;

class Cp932Decoder {
 public:
  Cp932Decoder() : descriptor_(iconv_open("UTF-8", "CP932")) {}
  ~Cp932Decoder() {
    if (Usable()) iconv_close(descriptor_);
  }
  Cp932Decoder(const Cp932Decoder&) = delete;
  Cp932Decoder& operator=(const Cp932Decoder&) = delete;

  bool Usable() const { return descriptor_ != reinterpret_cast<iconv_t>(-1); }

  // Converts as much as it can; returns false at a byte that does not decode.
  bool Convert(char** in, std::size_t* in_left, char** out, std::size_t* out_left) {
    return iconv(descriptor_, in, in_left, out, out_left) != static_cast<std::size_t>(-1);
  }

 private:
  iconv_t descriptor_;
};

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string Decode(Cp932Decoder& decoder, std::string_view text) {
  std::string input(text);
  std::string output(input.size() * kUtf8BytesPerByte, '\0');
  char* in = input.data();
  std::size_t in_left = input.size();
  char* out = output.data();
  std::size_t out_left = output.size();
  while (in_left > 0 && !decoder.Convert(&in, &in_left, &out, &out_left)) {
    if (errno == E2BIG) break;
    // An invalid or cut-off sequence: mark it and go on after its first byte.
    out = std::copy(kReplacementCharacter.begin(), kReplacementCharacter.end(), out);
    out_left -= kReplacementCharacter.size();
    ++in;
    --in_left;
  }
  output.resize(output.size() - out_left);
  return output;
}

}  // namespace

std::string Cp932ToUtf8(std::string_view text) {
  if (IsAscii(text)) return std::string(text);
  Cp932Decoder decoder;
  if (!decoder.Usable()) return std::string(text);
  return Decode(decoder, text);
}

std::string Cp932ToUtf8(const char* text) {
  return text == nullptr ? std::string() : Cp932ToUtf8(std::string_view(text));
}

}  // namespace quorvale::win32
