// The last error: a code with the readable reason FormatMessageA returns.
#pragma once

#include <windows.h>

#include <string_view>

namespace quorvale::kernel32 {

// Not in the program's subset of the header, but the window layer reports it for a stale handle.
constexpr DWORD kErrorInvalidWindowHandle = 1400;

// Sets the last error and keeps reason as its text (truncated to what the layer keeps).
void SetLastErrorWithReason(DWORD code, std::string_view reason);

}  // namespace quorvale::kernel32
