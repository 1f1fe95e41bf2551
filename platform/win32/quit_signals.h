// SIGTERM and SIGINT as the close request of every window. The first signal asks; if the program
// has not ended within a second (or a second signal comes), the signal takes its default effect,
// so that no state of the program, a failing connection included, can keep it from ending.
#pragma once

namespace quorvale::win32 {

// Installs the handlers; SDL is told to leave the signals alone.
void CatchQuitSignals();

// True once after a quit signal came.
bool TakeQuitSignal();
// Whether a quit signal came, taken or not: a wait that is not the message loop's ends early.
bool QuitSignalCame();

// Disarms the grace timer and forgets a signal, for a layer that starts again.
void ForgetQuitSignal();

}  // namespace quorvale::win32
