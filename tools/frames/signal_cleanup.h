// Folders of the tool's own that must not outlive it when SIGINT, SIGTERM or SIGHUP ends the run:
// the handler empties and removes each folder registered here, using only calls that are safe in
// a signal handler, then lets the signal end the process as it would have.
#pragma once

#include <filesystem>

namespace quorvale::frames {

// Once, at the start of main.
void InstallSignalCleanup();

// Registers a flat folder (files only) for as long as this lives. A path too long to keep is
// simply not registered: such a folder could not have been made in the first place.
class SignalCleanup {
 public:
  explicit SignalCleanup(const std::filesystem::path& folder);
  ~SignalCleanup();
  SignalCleanup(const SignalCleanup&) = delete;
  SignalCleanup& operator=(const SignalCleanup&) = delete;

 private:
  int slot_ = -1;
};

// Holds the three signals back for as long as this lives, so that a step that must not be cut
// in two (swapping a finished run into place) is not; a signal that came meanwhile then arrives.
class SignalsHeld {
 public:
  SignalsHeld();
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;
};

}  // namespace quorvale::frames
