// What SDL is given to read of a flood. Other clients can send any event to any window, and SDL's
// handling of some kinds costs a round trip to the server (a keymap event asks for the keyboard's
// state, a mapping event for the whole keymap), so a flood would keep SDL reading for good while
// Xlib's queue grows. Before SDL reads and while it reads, the layer thins Xlib's queue:
// - input (keys, buttons, pointer motion) past the round's budget is dropped;
// - events that carry only a state (focus, crossing, keymap, mapping, visibility) collapse into
//   the latest of their kind, and past the round's budget they wait, the latest of each kind
//   alone, for the next round.
#pragma once

#include <X11/Xlib.h>

#include <array>
#include <cstddef>
#include <vector>

namespace quorvale::win32 {

// What SDL may handle in one round of the message pump.
struct RoundBudget {
  std::size_t input = 0;
  std::size_t state = 0;
};

enum class StateKind { kNone, kFocus, kCrossing, kKeymap, kMapping, kVisibility };

bool IsInput(const XEvent& event);
StateKind StateKindOf(const XEvent& event);

// Thins a run of events, oldest first, in place: input past keep_input dropped, and of the events
// of each state (its kind, and the window or request it is about) only the latest kept. The rest
// keep their order.
void CollapseEvents(std::vector<XEvent>& events, std::size_t keep_input);

class EventThinning {
 public:
  // Before SDL reads: the round's budget, and Xlib's queue thinned (what waited from the last
  // round goes in front of it, being older).
  void StartRound(Display* display, RoundBudget budget);
  // For each event SDL is about to handle: spends the budget, and once the event's share is
  // spent, thins what is queued behind it.
  void Saw(Display* display, const XEvent& event);
  // Lets go of the waiting states and of the batch's memory.
  void Forget() { *this = EventThinning{}; }

  // How many states dropped while SDL read wait for the next round (the latest of each).
  std::size_t Waiting() const { return waiting_count_; }

 private:
  // One per kind and window, and the layer makes one window.
  static constexpr std::size_t kWaitingLimit = 16;

  void HoldBack(const XEvent& event);
  void DropWaitingLike(const XEvent& event);
  void DropWaitingAt(std::size_t index);
  void ThinWhileReading(Display* display);

  RoundBudget left_;
  std::array<XEvent, kWaitingLimit> waiting_{};
  std::size_t waiting_count_ = 0;
  // What a pass takes out of Xlib's queue and puts back thinned. Kept from pass to pass: under a
  // flood a pass takes many events, and allocating for each would leave the process holding
  // several flood-sized blocks.
  std::vector<XEvent> batch_;
};

}  // namespace quorvale::win32
