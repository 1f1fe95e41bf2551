/*
 * Blocks the caller until the next tick of a fixed-rate schedule. WaitForRefresh reads the time,
 * asks RefreshTime when the next tick is due, then either sleeps until it or has StartAt make the
 * current time the new anchor. Now and SleepUntil share one PacerClock, whose functions, where
 * SetPacerClock has set them, stand in for the monotonic system clock.
 */
#include "platform/win32/present_pacer.h"

#include <time.h>

#include <utility>

#include "platform/seams/pacer_seam.h"

namespace quorvale::win32 {
namespace {

using std::chrono::nanoseconds;

constexpr int kDefaultRefreshHz = 60;
constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

nanoseconds MonotonicNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return nanoseconds(now.tv_sec * kNanosecondsPerSecond + now.tv_nsec);
}

// A signal (the quit request) ends the sleep early; that present then goes a little early, once.
void SleepUntilMonotonic(nanoseconds when) {
  const timespec until{static_cast<time_t>(when.count() / kNanosecondsPerSecond),
                       static_cast<long>(when.count() % kNanosecondsPerSecond)};
  clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
}

seams::PacerClock& ActiveClock() {
  static seams::PacerClock clock;
  return clock;
}

nanoseconds Now() {
  const auto& clock = ActiveClock();
  return clock.now ? clock.now() : MonotonicNow();
}

void SleepUntil(nanoseconds when) {
  const auto& clock = ActiveClock();
  if (clock.sleep_until) {
    clock.sleep_until(when);
  } else {
    SleepUntilMonotonic(when);
  }
}

}  // namespace

int RefreshRateOrDefault(int reported_hz) {
  return reported_hz > 0 ? reported_hz : kDefaultRefreshHz;
}

void PresentPacer::WaitForRefresh(int refresh_hz) {
  const int rate = RefreshRateOrDefault(refresh_hz);
  const nanoseconds now = Now();
  // The first call anchors the schedule and returns without sleeping. It must leave before
  // RefreshTime, which divides by refresh_hz_, still 0 at that point.
  if (!started_ || rate != refresh_hz_) return StartAt(now, rate);
  const nanoseconds due = RefreshTime(refreshes_ + 1);
  if (now > due) return StartAt(now, rate);
  SleepUntil(due);
  ++refreshes_;
}

// Refresh n of the schedule, computed from the anchor so that the period's rounding never adds up.
PresentPacer::Nanoseconds PresentPacer::RefreshTime(std::int64_t refresh) const {
  // At 60 Hz refresh 1 falls 16,666,666 ns after the anchor and refresh 60 exactly 1,000,000,000;
  // adding the truncated period 60 times would end 40 ns short.
  return anchor_ + nanoseconds(refresh * kNanosecondsPerSecond / refresh_hz_);
}

void PresentPacer::StartAt(Nanoseconds now, int refresh_hz) {
  started_ = true;
  refresh_hz_ = refresh_hz;
  anchor_ = now;
  refreshes_ = 0;
}

}  // namespace quorvale::win32

namespace quorvale::seams {
void SetPacerClock(PacerClock clock) { win32::ActiveClock() = std::move(clock); }
}  // namespace quorvale::seams
