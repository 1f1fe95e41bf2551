#include "platform/win32/x11/x11_event_thinning.h"

#include <algorithm>

namespace quorvale::win32 {
namespace {

// The most events one pass looks at: a few rounds' worth of a flood.
constexpr int kThinningLimit = 65536;

// Which state an event tells: its kind, and what it is about. Focus in and out are one state,
// and so are enter and leave; a mapping event is about one of three tables.
struct StateKey {
  StateKind kind = StateKind::kNone;
  unsigned long about = 0;

  bool operator==(const StateKey&) const = default;
};

StateKey KeyOf(const XEvent& event) {
  const StateKind kind = StateKindOf(event);
  switch (kind) {
    case StateKind::kNone:
    case StateKind::kKeymap:  // the whole keyboard: the event names no window of its own
      return {kind, 0};
    case StateKind::kMapping:
      return {kind, static_cast<unsigned long>(event.xmapping.request)};
    default:
      return {kind, event.xany.window};
  }
}

// No X event has type 0 (the protocol's first is 2), so it marks an event that is to go.
constexpr int kSuperseded = 0;

// Takes up to the first count events out of Xlib's queue, stopping before one of the generic
// kind (its data is kept apart from the event, and stays where it is with those after it).
std::vector<XEvent>& TakeQueued(Display* display, int count, std::vector<XEvent>& taken) {
  for (int i = 0; i < count; ++i) {
    XEvent event;
    XPeekEvent(display, &event);
    if (event.type == GenericEvent) break;
    XNextEvent(display, &event);
    taken.push_back(event);
  }
  return taken;
}

void PutBack(Display* display, const std::vector<XEvent>& events) {
  for (auto event = events.rbegin(); event != events.rend(); ++event) {
    XEvent copy = *event;
    XPutBackEvent(display, &copy);
  }
}

int Queued(Display* display, int mode) {
  return std::min(XEventsQueued(display, mode), kThinningLimit);
}

}  // namespace

bool IsInput(const XEvent& event) {
  switch (event.type) {
    case KeyPress:
    case KeyRelease:
    case ButtonPress:
    case ButtonRelease:
    case MotionNotify:
      return true;
    default:
      return false;
  }
}

StateKind StateKindOf(const XEvent& event) {
  switch (event.type) {
    case FocusIn:
    case FocusOut:
      return StateKind::kFocus;
    case EnterNotify:
    case LeaveNotify:
      return StateKind::kCrossing;
    case KeymapNotify:
      return StateKind::kKeymap;
    case MappingNotify:
      return StateKind::kMapping;
    case VisibilityNotify:
      return StateKind::kVisibility;
    default:
      return StateKind::kNone;
  }
}

void CollapseEvents(std::vector<XEvent>& events, std::size_t keep_input) {
  // From the newest back: a state already seen later is superseded, and marked so in place.
  std::vector<StateKey> seen;  // one per kind and window: a handful
  for (std::size_t i = events.size(); i-- > 0;) {
    const StateKey key = KeyOf(events[i]);
    if (key.kind == StateKind::kNone) continue;
    if (std::find(seen.begin(), seen.end(), key) != seen.end()) {
      events[i].type = kSuperseded;
    } else {
      seen.push_back(key);
    }
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (events[i].type == kSuperseded) continue;
    if (IsInput(events[i]) && keep_input == 0) continue;
    if (IsInput(events[i])) --keep_input;
    events[kept++] = events[i];
  }
  events.resize(kept);
}

void EventThinning::StartRound(Display* display, RoundBudget budget) {
  left_ = budget;
  if (display == nullptr) return;
  batch_.assign(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(waiting_count_));
  waiting_count_ = 0;
  TakeQueued(display, Queued(display, QueuedAfterReading), batch_);
  CollapseEvents(batch_, left_.input);
  PutBack(display, batch_);
}

void EventThinning::Saw(Display* display, const XEvent& event) {
  const bool input = IsInput(event);
  const bool state = StateKindOf(event) != StateKind::kNone;
  if (!input && !state) return;
  // What SDL handles now is newer than any of its state that waits.
  if (state) DropWaitingLike(event);
  std::size_t& left = input ? left_.input : left_.state;
  if (left > 0) {
    --left;
    return;
  }
  if (display != nullptr) ThinWhileReading(display);
}

// SDL reads on for as long as the server sends: once a share is spent, the input queued goes,
// and each state queued waits for the next round, the latest alone.
void EventThinning::ThinWhileReading(Display* display) {
  batch_.clear();
  TakeQueued(display, Queued(display, QueuedAlready), batch_);
  std::size_t kept = 0;
  for (const XEvent& event : batch_) {
    const bool state = StateKindOf(event) != StateKind::kNone;
    if (state && left_.state == 0) {
      HoldBack(event);
    } else if (!(IsInput(event) && left_.input == 0)) {
      batch_[kept++] = event;
    }
  }
  batch_.resize(kept);
  PutBack(display, batch_);
}

void EventThinning::HoldBack(const XEvent& event) {
  DropWaitingLike(event);
  if (waiting_count_ == kWaitingLimit) DropWaitingAt(0);
  waiting_[waiting_count_++] = event;
}

void EventThinning::DropWaitingLike(const XEvent& event) {
  const StateKey key = KeyOf(event);
  for (std::size_t i = waiting_count_; i-- > 0;) {
    if (KeyOf(waiting_[i]) == key) DropWaitingAt(i);
  }
}

void EventThinning::DropWaitingAt(std::size_t index) {
  std::copy(waiting_.begin() + static_cast<std::ptrdiff_t>(index + 1),
            waiting_.begin() + static_cast<std::ptrdiff_t>(waiting_count_),
            waiting_.begin() + static_cast<std::ptrdiff_t>(index));
  --waiting_count_;
}

}  // namespace quorvale::win32
