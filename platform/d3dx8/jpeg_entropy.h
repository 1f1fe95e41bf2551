// A JPEG scan's entropy-coded data, read as libjpeg reads it: the bits run up to the next marker,
// and a code or value that needs one bit more than that is data that stopped early.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/d3dx8/byte_reader.h"

namespace quorvale::d3dx8::jpeg {

// Where the next marker's code byte is, from the byte at: anything before its 0xFF is skipped, as
// are fill bytes and stuffed zeros. Empty when the file ends first.
std::optional<std::size_t> NextMarker(Bytes file, std::size_t at);

// A canonical Huffman code as a DHT segment lists it: how many codes of each length, and their
// symbols in order.
class HuffmanTable {
 public:
  // False for a list its lengths cannot hold, which decoders refuse.
  bool Define(Bytes counts_by_length, Bytes symbols);
  bool defined() const { return defined_; }
  // The largest symbol, for DC tables, whose symbols count bits and must stay below 16.
  int largest_symbol() const { return largest_symbol_; }

 private:
  friend class EntropyBits;
  static constexpr int kFastBits = 9;

  bool defined_ = false;
  int largest_symbol_ = 0;
  // For each first kFastBits bits, (length << 8) | symbol of the code they begin, or 0.
  std::array<std::uint16_t, 1 << kFastBits> fast_{};
  std::array<std::int32_t, 17> max_code_{};       // -1 where no code has that length
  std::array<std::int32_t, 17> symbol_offset_{};  // symbol index minus code, per length
  std::array<std::uint8_t, 256> symbols_{};
};

enum class Got { kValue, kStopped, kBadCode };

class EntropyBits {
 public:
  EntropyBits(Bytes file, std::size_t at) : file_(file), at_(at) {}

  Got Bits(int count, std::uint32_t& value);
  Got Skip(std::uint64_t count);
  Got Symbol(const HuffmanTable& table, int& symbol);
  // Where the marker after the data is, past any bytes the codes left unread.
  std::optional<std::size_t> EndMarker() const { return NextMarker(file_, at_); }

 private:
  void Fill();
  void Consume(int count) {
    buffer_ <<= count;
    held_ -= count;
  }

  Bytes file_;
  std::size_t at_;
  std::uint64_t buffer_ = 0;  // the next bits first, from the top
  int held_ = 0;
  bool at_marker_ = false;
};

// Inline: the walk calls these once for every code of a photo's data.
inline Got EntropyBits::Bits(int count, std::uint32_t& value) {
  if (count == 0) {
    value = 0;
    return Got::kValue;
  }
  if (held_ < count) Fill();
  if (held_ < count) return Got::kStopped;
  value = static_cast<std::uint32_t>(buffer_ >> (64 - count));
  Consume(count);
  return Got::kValue;
}

inline Got EntropyBits::Skip(std::uint64_t count) {
  while (count > 0) {
    if (held_ == 0) Fill();
    if (held_ == 0) return Got::kStopped;
    const int step = static_cast<int>(std::min<std::uint64_t>(count, static_cast<unsigned>(held_)));
    Consume(step);
    count -= static_cast<unsigned>(step);
  }
  return Got::kValue;
}

// The shortest code the next bits begin. Past the data's end the buffer holds zeros, so a code
// found there is one that needed bits the data does not have.
inline Got EntropyBits::Symbol(const HuffmanTable& table, int& symbol) {
  if (held_ < 16) Fill();
  const auto first = static_cast<std::size_t>(buffer_ >> (64 - HuffmanTable::kFastBits));
  if (const std::uint16_t entry = table.fast_[first]; entry != 0) {
    const int length = entry >> 8;
    if (length > held_) return Got::kStopped;
    Consume(length);
    symbol = entry & 0xFF;
    return Got::kValue;
  }
  for (int length = HuffmanTable::kFastBits + 1; length <= 16; ++length) {
    if (length > held_) return Got::kStopped;
    const auto code = static_cast<std::int32_t>(buffer_ >> (64 - length));
    if (code <= table.max_code_[static_cast<std::size_t>(length)]) {
      Consume(length);
      symbol = table.symbols_[static_cast<std::size_t>(
          code + table.symbol_offset_[static_cast<std::size_t>(length)])];
      return Got::kValue;
    }
  }
  return Got::kBadCode;
}

}  // namespace quorvale::d3dx8::jpeg
