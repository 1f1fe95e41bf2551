// How the Wine tests start a Windows program: through Wine with its own messages off, so that
// stderr holds the program's alone, and with the one retry that Wine's own start may need.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/child_process.h"
#include "tests/e2e/x_window_probe.h"

namespace quorvale::e2e {

// The value of an environment variable, or empty.
std::string Environment(const char* name);

// A Windows program run by Wine in folder on the X server display. WINEDEBUG is -all (Wine's
// own channels off, and Debian's wine then skips its hint about a missing 32-bit Wine); debug
// replaces it where a test reads one of Wine's traces.
ChildLaunch WineLaunch(const std::string& display, const std::string& folder,
                       std::vector<std::string> arguments, const std::string& debug = "-all");

// Starts the program. Now and then Wine itself fails at once, before the program can have run:
// exit code 1 in under half a second, nothing on stderr, no window. Such a start, and only such a
// start, is made once more, after every live process of the prefix has gone; each retry is
// counted, said on stdout and recorded as the test's property wine_start_retries. Any other
// failure is the test's to see. watch looks out for the program's window on the X server; it stays
// connected for the whole test, because a server whose last client leaves resets, and refuses
// connections for a moment.
std::unique_ptr<ChildProcess> StartOnWine(const ChildLaunch& launch, XWindowProbe& watch);

// The retries of this run of the test program.
int WineStartRetries();

// The processes of prefix still alive (Wine's server and programs; zombies do not count).
std::vector<int> LivePrefixProcesses(const std::string& prefix);
// Waits until none is left; false if some remain after timeout.
bool WaitForPrefixToEmpty(const std::string& prefix, std::chrono::milliseconds timeout);

}  // namespace quorvale::e2e
