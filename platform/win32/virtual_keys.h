// Virtual-key codes for SDL's keys, and the characters TranslateMessage makes of them.
#pragma once

#include <SDL.h>
#include <windows.h>

#include <optional>

namespace quorvale::win32 {

// The platform's virtual-key code of a key, or 0 for a key the layer does not map.
UINT VirtualKeyFor(SDL_Keycode key);

// Keys that go to the system menu rather than the window: anything with Alt held, Alt, F10.
bool IsSystemKey(UINT virtual_key, Uint16 modifiers);

// The WM_CHAR of a key press, for printable keys and the few control characters keys type.
std::optional<char> CharacterFor(UINT virtual_key, bool shift, bool caps_lock);

}  // namespace quorvale::win32
