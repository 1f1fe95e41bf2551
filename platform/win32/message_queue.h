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
  // Every message posted is kept until it is taken.
  void Post(const MSG& message);
  // Input is kept within limit: pointer motion right after motion for the same window replaces
  // it (only the latest position matters), and past limit input is dropped, since a program
  // needs only the close request and the default handling. WM_CLOSE is never dropped. False when
  // the message was dropped.
  bool PostInput(const MSG& message, std::size_t limit);
  std::size_t Size() const { return messages_.size(); }
  // The oldest message that matches, removed from the queue if remove is set.
  bool Take(const MessageFilter& filter, bool remove, MSG* out);
  // Messages for a window that is gone are never delivered.
  void DropFor(HWND window);
  void Clear();

 private:
  std::deque<MSG> messages_;
};

}  // namespace quorvale::win32
