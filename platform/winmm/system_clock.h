// Milliseconds on the system's monotonic clock, before timeGetTime cuts them to 32 bits.
#pragma once

#include <cstdint>

namespace quorvale::winmm {

std::uint64_t MonotonicMilliseconds();

}  // namespace quorvale::winmm
