// While a picture decodes, a request to stop is noticed rather than left waiting, and it is handed
// on to whoever handled it before once decoding is over.
#include "platform/d3dx8/linux/interrupt_guard.h"

#include <gtest/gtest.h>

#include <csignal>

namespace quorvale::d3dx8 {
namespace {

volatile std::sig_atomic_t g_handed_on = 0;

void Count(int) { g_handed_on = g_handed_on + 1; }

// Installs a handler for the test's length and puts the one before it back.
class PreviousHandler {
 public:
  PreviousHandler(int signal, void (*handler)(int)) : signal_(signal) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal_, &action, &saved_);
    g_handed_on = 0;
  }
  ~PreviousHandler() { sigaction(signal_, &saved_, nullptr); }
  PreviousHandler(const PreviousHandler&) = delete;
  PreviousHandler& operator=(const PreviousHandler&) = delete;

 private:
  int signal_;
  struct sigaction saved_ {};
};

class InterruptSignalTest : public ::testing::TestWithParam<int> {};

TEST_P(InterruptSignalTest, ASignalIsNoticedThenHandedOnOnce) {
  const PreviousHandler previous(GetParam(), Count);
  {
    const InterruptGuard guard;
    EXPECT_FALSE(guard.interrupted());
    raise(GetParam());
    EXPECT_TRUE(guard.interrupted());
    EXPECT_EQ(g_handed_on, 0);
  }
  EXPECT_EQ(g_handed_on, 1);
  const InterruptGuard next;
  EXPECT_FALSE(next.interrupted());
}

INSTANTIATE_TEST_SUITE_P(StopSignals, InterruptSignalTest,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP));

TEST(InterruptGuardTest, WithoutASignalNothingIsHandedOn) {
  const PreviousHandler previous(SIGTERM, Count);
  { const InterruptGuard guard; }
  EXPECT_EQ(g_handed_on, 0);
}

TEST(InterruptGuardTest, AnIgnoredSignalStaysIgnored) {
  const PreviousHandler previous(SIGHUP, SIG_IGN);
  const InterruptGuard guard;
  raise(SIGHUP);
  EXPECT_FALSE(guard.interrupted());
}

}  // namespace
}  // namespace quorvale::d3dx8
