// A queue of window messages, and the filter PeekMessageA applies to it.
#pragma once

#include <windows.h>

#include <deque>

namespace quorvale::win32 {

struct MessageFilter {
  HWND window;  // null: any window and messages for none
  UINT first;   // 0 and 0: every message
  UINT last;

  bool Matches(const MSG& message) const;
};

class MessageQueue {
 public:
  void Post(const MSG& message);
  // The oldest message that matches, removed from the queue if remove is set.
  bool Take(const MessageFilter& filter, bool remove, MSG* out);
  // Messages for a window that is gone are never delivered.
  void DropFor(HWND window);
  void Clear();

 private:
  std::deque<MSG> messages_;
};

// A message as the queue hands it out: with the time and the cursor position filled in.
MSG StampedMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace quorvale::win32
