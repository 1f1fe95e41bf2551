// SHA-256 of a block of bytes, in lower-case hex.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorvale::frames {

std::string Sha256Hex(const std::vector<std::uint8_t>& bytes);

}  // namespace quorvale::frames
