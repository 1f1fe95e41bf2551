// A second client that floods a window with events sent with XSendEvent at a steady rate, from a
// thread of its own on a connection of its own: input (pointer motion, keys and buttons), or one
// kind of event that carries only a state.
#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace quorvale::e2e {

enum class FloodKind {
  kInput,       // motion, key press and release, button press and release
  kFocus,       // focus in and out
  kCrossing,    // enter and leave
  kKeymap,      // the keyboard's state
  kMapping,     // the keyboard mapping changed
  kVisibility,  // unobscured and partly obscured
};

class InputFlood {
 public:
  InputFlood(const std::string& display_name, unsigned long window, int events_per_second,
             FloodKind kind = FloodKind::kInput);
  ~InputFlood();  // stops the flood and closes its connection
  InputFlood(const InputFlood&) = delete;
  InputFlood& operator=(const InputFlood&) = delete;

  bool Connected() const { return connected_; }
  long EventsSent() const { return sent_.load(); }

 private:
  void Run(unsigned long window, int events_per_second, FloodKind kind);

  std::string display_name_;
  bool connected_ = false;
  std::atomic<bool> stop_{false};
  std::atomic<long> sent_{0};
  std::thread thread_;
};

}  // namespace quorvale::e2e
