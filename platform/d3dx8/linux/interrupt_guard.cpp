/*
 * Swaps in a handler that records stop signals in one process-wide flag, which interrupted() polls
 * and a second guard, made meanwhile, would clear.
 */
#include "platform/d3dx8/linux/interrupt_guard.h"

#include <csignal>

namespace quorvale::d3dx8 {

namespace {

constexpr std::array<int, 3> kStopSignals = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t g_caught = 0;  // the signal caught, or 0

// A later signal overwrites an earlier one, so only the last is handed on.
void Catch(int signal) { g_caught = signal; }

}  // namespace

InterruptGuard::InterruptGuard() {
  g_caught = 0;
  struct sigaction catcher {};
  catcher.sa_handler = Catch;
  sigemptyset(&catcher.sa_mask);
  for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
    if (sigaction(kStopSignals[i], nullptr, &previous_[i]) != 0) continue;
    if (previous_[i].sa_handler == SIG_IGN) continue;  // e.g. a hang-up under nohup
    replaced_[i] = sigaction(kStopSignals[i], &catcher, nullptr) == 0;
  }
}

InterruptGuard::~InterruptGuard() {
  for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
    if (replaced_[i]) sigaction(kStopSignals[i], &previous_[i], nullptr);
  }
  const int caught = g_caught;
  g_caught = 0;
  // The earlier dispositions are back by now, so the signal meets them instead of Catch.
  if (caught != 0) raise(caught);
}

bool InterruptGuard::interrupted() const { return g_caught != 0; }

}  // namespace quorvale::d3dx8
