/*
 * Records the first SIGTERM or SIGINT for the program to poll and starts a timer whose alarm
 * raises the signal again with its default action. Handlers and polling functions share
 * received_signal; taken belongs to the polling side and makes TakeQuitSignal report a signal
 * once, while QuitSignalCame stays true until ForgetQuitSignal.
 */
#include "platform/win32/quit_signals.h"

#include <signal.h>
#include <sys/time.h>

namespace quorvale::win32 {
namespace {

constexpr suseconds_t kGraceMicroseconds = 1'000'000 - 100'000;  // within a second, with margin

volatile sig_atomic_t received_signal = 0;  // the first quit signal, 0 before it
volatile sig_atomic_t taken = 0;

void DefaultEffect(int signal_number) {
  // The default action has to be back before raise, or the signal would only reach the handler
  // again.
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

void ArmGraceTimer(suseconds_t microseconds) {
  itimerval grace{};
  grace.it_value.tv_sec = microseconds / 1'000'000;
  grace.it_value.tv_usec = microseconds % 1'000'000;
  setitimer(ITIMER_REAL, &grace, nullptr);
}

void OnQuitSignal(int signal_number) {
  if (received_signal != 0) return DefaultEffect(signal_number);
  received_signal = signal_number;
  ArmGraceTimer(kGraceMicroseconds);
}

void OnGraceOver(int) { DefaultEffect(received_signal != 0 ? received_signal : SIGTERM); }

void Install(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // the pacer's sleep still wakes: it is never restarted
  sigaction(signal_number, &action, nullptr);
}

}  // namespace

void CatchQuitSignals() {
  Install(SIGTERM, OnQuitSignal);
  Install(SIGINT, OnQuitSignal);
  Install(SIGALRM, OnGraceOver);
}

bool TakeQuitSignal() {
  if (received_signal == 0 || taken != 0) return false;
  taken = 1;
  return true;
}

bool QuitSignalCame() { return received_signal != 0; }

void ForgetQuitSignal() {
  // Disarmed first, since an alarm after the reset would still raise a signal: OnGraceOver falls
  // back to SIGTERM.
  ArmGraceTimer(0);
  received_signal = 0;
  taken = 0;
}

}  // namespace quorvale::win32
