// iconv, one conversion at a time: glibc's on Linux, musl's in a page (which has no CP932).
#pragma once

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>

namespace quorvale::kernel32 {

class Converter {
 public:
  Converter(const char* to, const char* from) : descriptor_(iconv_open(to, from)) {}
  ~Converter() {
    if (Usable()) iconv_close(descriptor_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool Usable() const { return descriptor_ != reinterpret_cast<iconv_t>(-1); }

  // All of input into output; a sequence that does not convert is replaced and skipped, one
  // input unit at a time. Returns whether any had to be.
  bool Convert(std::string input, std::string_view replacement, std::size_t unit,
               std::string& output) {
    // Four bytes out per byte in covers every pair here, a replacement included.
    output.assign(input.size() * 4 + 8, '\0');
    char* in = input.data();
    std::size_t in_left = input.size();
    char* out = output.data();
    std::size_t out_left = output.size();
    bool replaced = false;
    while (in_left > 0 && iconv(descriptor_, &in, &in_left, &out, &out_left) == std::size_t(-1)) {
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

}  // namespace quorvale::kernel32
