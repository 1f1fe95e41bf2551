// One run of the real program for the window's end-to-end tests: a private X server of a given
// screen (with a window manager or none), a folder with or without the picture, and the program
// watched through a probe until it shows the map's steps.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/child_process.h"
#include "tests/e2e/picture.h"
#include "tests/e2e/window_manager.h"
#include "tests/e2e/x_window_probe.h"
#include "tests/e2e/xvfb_server.h"

namespace quorvale::e2e {

// The window's pictures from the seed on, magnified as the window shows them.
class StepPictures {
 public:
  explicit StepPictures(int steps);
  const Pixels& Step(int step) const { return steps_[static_cast<std::size_t>(step)]; }
  // Which step picture is shown, or empty for anything else (black before the first frame).
  std::optional<int> StepOf(const Pixels& shown) const;
  int Count() const { return static_cast<int>(steps_.size()); }

 private:
  std::vector<Pixels> steps_;
};

struct Surroundings {
  std::vector<std::string> screen = XvfbServer::kTrueColour24;
  bool window_manager = false;
};

class WindowSession {
 public:
  explicit WindowSession(const Surroundings& surroundings = {});

  bool Ready() const;  // the server, and the window manager if one was asked for, run
  const std::string& Display() const { return xvfb_.Display(); }

  struct Start {
    bool with_picture = true;
    bool stderr_closed = false;
    std::vector<std::pair<std::string, std::string>> environment;
    // Openbox started in the same instant as the program, as a session script does.
    bool openbox_alongside = false;
  };
  // Starts the program in a fresh folder.
  void Launch(const Start& start);
  // Waits for the program's window, and gives the probe on it.
  bool FindWindow(int timeout_ms);
  // Waits for a window of another name (a message box), and points the probe at it.
  bool FindWindowNamed(const std::string& name, int timeout_ms);

  std::string Stderr() const { return ReadFile(work_->File("stderr.txt")); }
  ChildProcess& Program() { return *program_; }
  XWindowProbe& Probe() { return *probe_; }

 private:
  XvfbServer xvfb_;
  std::unique_ptr<WindowManager> window_manager_;
  std::unique_ptr<ChildProcess> openbox_alongside_;
  std::unique_ptr<ScratchFolder> work_;
  std::unique_ptr<ChildProcess> program_;
  std::unique_ptr<XWindowProbe> probe_;
};

}  // namespace quorvale::e2e
