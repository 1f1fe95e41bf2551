// Which SDL video drivers count as a display a person can see.
#pragma once

#include <string_view>

namespace quorvale::win32 {

// SDL falls back to drivers that draw nowhere (offscreen, dummy) when the window system cannot be
// reached; a program would then run on with no visible window. Such a driver only counts when it
// was asked for by name.
bool DriverCountsAsDisplay(std::string_view driver, bool driver_requested_by_name);

// What the last error says when SDL could only offer one of those drivers.
inline constexpr std::string_view kNoDisplayReason =
    "no display (is DISPLAY set? the window system could not be reached)";

// What it says when Wayland was asked for where it cannot run.
inline constexpr std::string_view kNoWaylandRuntimeReason =
    "no Wayland session (XDG_RUNTIME_DIR is not set)";

}  // namespace quorvale::win32
