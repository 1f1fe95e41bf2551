// The layer's side of the X connection under SDL: what happens when the connection is lost or a
// request fails, and which of our windows another client destroyed. Xlib's own handlers print a
// page and end the process from inside whatever call noticed, with the layer half torn down.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <vector>

struct _XDisplay;

namespace quorvale::win32 {

// Before SDL video starts, so that SDL, which chains the handlers it finds and puts them back
// when it stops, keeps them to the end: a lost connection ends the process with one line on
// stderr and exit code 1 (nothing can be done with a dead connection, not even closing it); a
// failed request is noted and the program goes on.
void GuardX11Connection();

// Once SDL video runs: watches for our windows being destroyed by another client.
void WatchX11Windows();

// The X window behind an SDL window, or 0 when SDL does not run on X11.
unsigned long X11WindowOf(SDL_Window* window);
// SDL's connection to the X server, once X11WindowOf found a window on it.
_XDisplay* X11Display();

// SDL reads events for as long as the server sends them, and its handling of a key release looks
// through all that is queued: a flood would keep it there for good, with Xlib's queue growing.
// So each round, before SDL reads and while it reads, the queue is thinned to the round's budget
// (see x11_event_thinning.h).
void ThinX11Events(std::size_t input_budget, std::size_t state_budget);

// X windows another client destroyed since the last call (a DestroyNotify we did not cause).
std::vector<unsigned long> TakeDestroyedX11Windows();

// Whether a request on this X window failed because the server no longer has it.
bool X11WindowFailed(unsigned long window);

// Before SDL destroys a window the server no longer has. SDL hides a window first and waits for
// the server's UnmapNotify, which a window that is gone never sends (under a window manager SDL
// may still count it as shown): one is queued in its name, so the wait ends at once.
void ReleaseGoneX11Window(unsigned long window);

// Forgets everything noted, for a layer that starts again.
void ForgetX11Windows();

}  // namespace quorvale::win32
