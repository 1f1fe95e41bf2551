/*
 * Keeps waiting messages in arrival order in one deque. Post and PostInput add at the back; Take
 * scans from the front, so a message its filter passes over keeps its place for a later call.
 * DropFor and Clear discard entries nobody took.
 */
#include "platform/win32/message_queue.h"

#include <algorithm>

namespace quorvale::win32 {

bool MessageFilter::Matches(const MSG& message) const {
  if (window != nullptr && message.hwnd != window) return false;
  if (first == 0 && last == 0) return true;
  return message.message >= first && message.message <= last;
}

void MessageQueue::Post(const MSG& message) { messages_.push_back(message); }

bool MessageQueue::PostInput(const MSG& message, std::size_t limit) {
  // Only the last entry is compared, so motion, click, motion stays three messages in order.
  // Merging comes before the limit check: a full queue that ends in motion still gets the newest
  // position.
  if (message.message == WM_MOUSEMOVE && !messages_.empty() &&
      messages_.back().message == WM_MOUSEMOVE && messages_.back().hwnd == message.hwnd) {
    messages_.back() = message;
    return true;
  }
  if (message.message != WM_CLOSE && messages_.size() >= limit) return false;
  messages_.push_back(message);
  return true;
}

bool MessageQueue::Take(const MessageFilter& filter, bool remove, MSG* out) {
  const auto found =
      std::find_if(messages_.begin(), messages_.end(),
                   [&filter](const MSG& message) { return filter.Matches(message); });
  if (found == messages_.end()) return false;
  *out = *found;
  if (remove) messages_.erase(found);
  return true;
}

void MessageQueue::DropFor(HWND window) {
  std::erase_if(messages_, [window](const MSG& message) { return message.hwnd == window; });
}

void MessageQueue::Clear() { messages_.clear(); }

}  // namespace quorvale::win32
