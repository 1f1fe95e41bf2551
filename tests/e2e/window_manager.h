// A real window manager (openbox) on a test's private X server: the program's window is then
// reparented into a frame, moved, iconified and closed the way a desktop does it.
#pragma once

#include <memory>
#include <string>

#include "tests/e2e/child_process.h"

namespace quorvale::e2e {

// How openbox is started on display_name.
ChildLaunch OpenboxLaunch(const std::string& display_name);

class WindowManager {
 public:
  // Starts openbox on display_name and waits until it manages the screen and maps a new
  // window; Running() is false if it did not.
  explicit WindowManager(const std::string& display_name);
  ~WindowManager();  // ends it by its PID

  bool Running() const { return running_; }

 private:
  std::unique_ptr<ChildProcess> openbox_;
  bool running_ = false;
};

}  // namespace quorvale::e2e
