// What the X server knows of the program's window, read the way a window manager would.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>

#include "tests/e2e/picture.h"

// Xlib's headers define macros (None, Bool, Status) that clash with the test framework, so they
// stay inside the probe's source.
struct _XDisplay;

namespace quorvale::e2e {

struct SizeHints {
  bool has_min = false;
  bool has_max = false;
  int min_width = 0;
  int min_height = 0;
  int max_width = 0;
  int max_height = 0;
};

class XWindowProbe {
 public:
  explicit XWindowProbe(const std::string& display_name);
  ~XWindowProbe();
  XWindowProbe(const XWindowProbe&) = delete;
  XWindowProbe& operator=(const XWindowProbe&) = delete;

  bool Connected() const { return display_ != nullptr; }
  // Finds the mapped top-level window of process pid (in a window manager's frame or not),
  // polling until timeout_ms.
  bool WaitForWindowOf(pid_t pid, int timeout_ms);
  // Finds a mapped top-level window by its WM_NAME, whichever process owns it.
  bool WaitForWindowNamed(const std::string& name, int timeout_ms);

  std::optional<std::string> NetWmName() const;  // _NET_WM_NAME, UTF-8
  std::optional<std::string> WmName() const;     // WM_NAME
  std::optional<std::pair<int, int>> Size() const;
  std::optional<SizeHints> NormalHints() const;
  // The window's pixels as the server holds them; empty if it could not read them.
  std::optional<Pixels> Capture() const;
  // The window manager's close request: WM_PROTOCOLS / WM_DELETE_WINDOW.
  void RequestClose() const;
  // What another client can do to the program: end its connection, or destroy its window.
  void KillClient() const;
  void DestroyWindow() const;
  // A configure event that claims another size, as any client can send.
  void SendConfigureNotify(int width, int height) const;
  // What a user does through a window manager: iconify and restore the window, move it.
  void Iconify() const;
  void Restore() const;
  void Move(int x, int y) const;
  bool Viewable() const;
  // Viewable in a window manager's frame: a window mapped before the manager started is framed
  // too, once the manager has started, and cannot be read while it is moved into the frame.
  bool InAFrame() const;
  // Without a window manager, the size really changes; under one, the size hints forbid it. The
  // window goes to the screen's top left corner too.
  void Resize(int width, int height) const;
  // The close button under a window manager: it asks, and the manager sends WM_DELETE_WINDOW.
  void RequestCloseThroughWindowManager() const;
  unsigned long WindowId() const { return window_; }

 private:
  using XWindowId = unsigned long;
  std::optional<pid_t> PidOf(XWindowId window) const;
  bool IsMapped(XWindowId window) const;
  bool HasName(XWindowId window, const std::string& name) const;
  // The first mapped top-level window that matches, or 0.
  XWindowId FindMappedWindow(const std::function<bool(XWindowId)>& matches) const;
  XWindowId FindMappedBelow(XWindowId parent, const std::function<bool(XWindowId)>& matches,
                            int depth) const;
  // Polls for one until it appears, the timeout passes or the connection fails.
  bool WaitForMappedWindow(const std::function<bool(XWindowId)>& matches, int timeout_ms);

  _XDisplay* display_ = nullptr;
  XWindowId window_ = 0;
};

}  // namespace quorvale::e2e
