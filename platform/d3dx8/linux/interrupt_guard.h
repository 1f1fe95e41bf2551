// Lets a long decode notice a request to stop. The window layer turns SIGINT and SIGTERM into a
// quit message that is only read once loading is over; while this guard lives the signals are
// caught here instead, the decoder gives up, and the signal is handed on when the guard ends.
#pragma once

#include <signal.h>

#include <array>

namespace quorvale::d3dx8 {

class InterruptGuard {
 public:
  InterruptGuard();
  ~InterruptGuard();  // restores the handlers there were, then raises any signal caught
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;

  bool interrupted() const;

 private:
  std::array<struct sigaction, 3> previous_{};
  std::array<bool, 3> replaced_{};
};

}  // namespace quorvale::d3dx8
