/*
 * Builds Huffman lookup arrays from a table's listed lengths and feeds scan bytes into the 64-bit
 * buffer that Symbol and Bits read from the top. Define must succeed before a table can decode.
 * Fill stops for good at a marker or the file's end, leaving at_ there for EndMarker.
 */
#include "platform/d3dx8/jpeg_entropy.h"

#include <algorithm>

namespace quorvale::d3dx8::jpeg {

std::optional<std::size_t> NextMarker(Bytes file, std::size_t at) {
  while (at < file.size()) {
    if (file[at++] != 0xFF) continue;
    while (at < file.size() && file[at] == 0xFF) ++at;
    if (at == file.size()) break;
    if (file[at] != 0x00) return at;
  }
  return std::nullopt;
}

bool HuffmanTable::Define(Bytes counts_by_length, Bytes symbols) {
  *this = HuffmanTable();
  std::int32_t code = 0;
  std::size_t index = 0;
  for (int length = 1; length <= 16; ++length) {
    const int count = counts_by_length[static_cast<std::size_t>(length - 1)];
    // Counts of 0, 2, 1 give codes 00, 01 and 100, so for length 3 the largest code is 4 and the
    // offset is 2 - 4 = -2.
    max_code_[static_cast<std::size_t>(length)] = count == 0 ? -1 : code + count - 1;
    symbol_offset_[static_cast<std::size_t>(length)] = static_cast<std::int32_t>(index) - code;
    for (int i = 0; i < count; ++i, ++code, ++index) {
      if (code >= (1 << length) || index >= symbols.size() || index >= symbols_.size()) {
        return false;
      }
      symbols_[index] = symbols[index];
      largest_symbol_ = std::max<int>(largest_symbol_, symbols[index]);
      if (length <= kFastBits) {
        const int shift = kFastBits - length;
        const auto entry = static_cast<std::uint16_t>((length << 8) | symbols[index]);
        // A 3-bit code 100 fills the 64 entries from 256, so one lookup finds it whatever six bits
        // follow.
        std::fill_n(fast_.begin() + (code << shift), 1 << shift, entry);
      }
    }
    code <<= 1;
  }
  defined_ = true;
  return true;
}

// A 0xFF followed by a zero is a data byte; any other code after it is the marker that ends
// the data. Fills to at least 49 bits unless the data ends first, and never past 56.
void EntropyBits::Fill() {
  while (held_ <= 48 && !at_marker_) {
    if (at_ >= file_.size()) {
      at_marker_ = true;
      break;
    }
    const std::uint8_t byte = file_[at_];
    if (byte == 0xFF) {
      std::size_t next = at_ + 1;
      while (next < file_.size() && file_[next] == 0xFF) ++next;
      if (next == file_.size() || file_[next] != 0x00) {
        at_marker_ = true;
        break;
      }
      at_ = next + 1;
    } else {
      ++at_;
    }
    // At most 48 bits are held here, so the byte lands whole, just below them.
    buffer_ |= std::uint64_t{byte} << (56 - held_);
    held_ += 8;
  }
}

}  // namespace quorvale::d3dx8::jpeg
