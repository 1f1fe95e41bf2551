// The whole of a file in memory, or the reason it cannot be had.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3dx8/load_status.h"

namespace quorvale::d3dx8 {

// No picture the device can take comes near this; a larger file is refused before it is read.
constexpr std::uint64_t kMaxFileBytes = std::uint64_t{256} << 20;

LoadStatus ReadWholeFile(const char* path, std::vector<std::uint8_t>& bytes,
                         std::uint64_t max_bytes = kMaxFileBytes);

}  // namespace quorvale::d3dx8
