// SDL events as window messages.
#pragma once

#include <SDL.h>

#include <cstddef>

namespace quorvale::win32 {

// How many input messages the layer's input queue holds at most (see MessageQueue::PostInput).
inline constexpr std::size_t kInputQueueLimit = 1024;

// Puts the messages an event stands for into the layer's input queue; an event for no window of
// ours, or one that means nothing to a window procedure, gives none.
void QueueMessagesFor(const SDL_Event& event);

}  // namespace quorvale::win32
