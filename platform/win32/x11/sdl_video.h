// SDL's video subsystem, started by the first window call that needs it and stopped by whoever
// holds it, which owns the order of things at exit.
#pragma once

namespace quorvale::win32 {

class SdlVideo {
 public:
  SdlVideo() = default;
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;

  // True once video runs on a driver that counts as a display; otherwise sets the last error
  // (ERROR_NO_DISPLAY with the reason) and leaves SDL stopped.
  bool Start();
  bool IsUp() const { return up_; }
  // Up on a driver that draws somewhere a person can see (not one asked for by name for tests).
  bool ShowsWindows() const { return up_ && visible_driver_; }
  void ShutDown();

 private:
  bool up_ = false;
  bool visible_driver_ = false;
};

}  // namespace quorvale::win32
