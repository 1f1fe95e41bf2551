// Little- and big-endian fields of a file held in memory. Callers check the bounds first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace quorvale::d3dx8 {

using Bytes = std::span<const std::uint8_t>;

inline std::uint32_t Le16(Bytes bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at] | (bytes[at + 1] << 8));
}
inline std::uint32_t Le32(Bytes bytes, std::size_t at) {
  return Le16(bytes, at) | (Le16(bytes, at + 2) << 16);
}
inline std::uint32_t Be16(Bytes bytes, std::size_t at) {
  return static_cast<std::uint32_t>((bytes[at] << 8) | bytes[at + 1]);
}
inline std::uint32_t Be32(Bytes bytes, std::size_t at) {
  return (Be16(bytes, at) << 16) | Be16(bytes, at + 2);
}

}  // namespace quorvale::d3dx8
