// Holds a window's presents to the display's refresh, as a swap chain with vertical sync does: a
// present waits for the next refresh, so a program that renders back to back shows each refresh
// once instead of spinning a core.
#pragma once

#include <chrono>
#include <cstdint>

namespace quorvale::win32 {

// What the display reports, or 60 Hz where it reports nothing.
int RefreshRateOrDefault(int reported_hz);

class PresentPacer {
 public:
  // Returns when the next refresh of a display at refresh_hz is due. The schedule is absolute (each
  // refresh one period after the last one), so time spent rendering or oversleeping never adds
  // up. A present that comes after its refresh goes at once and the schedule starts again from
  // it: no burst to catch up. A change of rate starts the schedule again too.
  void WaitForRefresh(int refresh_hz);

 private:
  using Nanoseconds = std::chrono::nanoseconds;
  Nanoseconds RefreshTime(std::int64_t refresh) const;
  void StartAt(Nanoseconds now, int refresh_hz);

  bool started_ = false;
  int refresh_hz_ = 0;
  Nanoseconds anchor_{0};       // the refresh the schedule counts from
  std::int64_t refreshes_ = 0;  // refreshes shown since the anchor
};

}  // namespace quorvale::win32
