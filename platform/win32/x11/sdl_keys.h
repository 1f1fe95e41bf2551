// Virtual-key codes for SDL's keys.
#pragma once

#include <SDL.h>
#include <windows.h>

namespace quorvale::win32 {

// The platform's virtual-key code of a key, or 0 for a key the layer does not map.
UINT VirtualKeyFor(SDL_Keycode key);

// Keys that go to the system menu rather than the window: anything with Alt held, Alt, F10.
bool IsSystemKey(UINT virtual_key, Uint16 modifiers);

}  // namespace quorvale::win32
