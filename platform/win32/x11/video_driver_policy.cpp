#include "platform/win32/x11/video_driver_policy.h"

#include <algorithm>
#include <array>

#include "platform/win32/same_name.h"

namespace quorvale::win32 {
namespace {

// evdev is SDL's dummy driver with console input: it draws nowhere either.
constexpr std::array<std::string_view, 3> kInvisibleDrivers = {"offscreen", "dummy", "evdev"};

bool IsInvisible(std::string_view driver) {
  return std::any_of(kInvisibleDrivers.begin(), kInvisibleDrivers.end(),
                     [driver](std::string_view name) { return SameName(driver, name); });
}

}  // namespace

bool DriverCountsAsDisplay(std::string_view driver, bool driver_requested_by_name) {
  if (driver.empty()) return false;
  return driver_requested_by_name || !IsInvisible(driver);
}

}  // namespace quorvale::win32
