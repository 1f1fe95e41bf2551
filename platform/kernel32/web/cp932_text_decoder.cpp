// CP932 to UTF-16 with the browser's TextDecoder: its "shift_jis" is the web's Windows-31J, which
// is code page 932. musl's iconv has no CP932.
#include <emscripten.h>

#include <cstdint>

#include "platform/kernel32/text.h"

namespace {

// Decodes length bytes at bytes into at most capacity UTF-16 units at units; returns how many the
// text needs (more than capacity: call again with room), or -1 with no decoder.
// clang-format off
EM_JS(int, DecodeShiftJis, (const char* bytes, int length, char16_t* units, int capacity), {
  let decoder;
  try {
    decoder = new TextDecoder("shift_jis");
  } catch (e) {
    return -1;
  }
  const text = decoder.decode(HEAPU8.subarray(bytes, bytes + length));
  for (let i = 0; i < text.length && i < capacity; ++i) {
    HEAPU16[(units >> 1) + i] = text.charCodeAt(i);
  }
  return text.length;
});
// clang-format on

constexpr char16_t kReplacement = u'\uFFFD';

}  // namespace

namespace quorvale::kernel32 {

bool Cp932ToUtf16(std::string_view bytes, WideText& wide) {
  // No CP932 byte makes more than one unit.
  wide.text.assign(bytes.size(), u'\0');
  const int needed = DecodeShiftJis(bytes.data(), static_cast<int>(bytes.size()), wide.text.data(),
                                    static_cast<int>(wide.text.size()));
  if (needed < 0) return false;
  wide.text.resize(static_cast<std::size_t>(needed));
  // Nothing in code page 932 stands for U+FFFD, so one in the text is a byte that did not decode.
  wide.had_invalid = wide.text.find(kReplacement) != std::u16string::npos;
  return true;
}

}  // namespace quorvale::kernel32
