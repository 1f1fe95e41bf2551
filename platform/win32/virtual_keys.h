// The characters TranslateMessage makes of virtual keys; each backend maps its own keys to
// virtual-key codes.
#pragma once

#include <windows.h>

#include <optional>

namespace quorvale::win32 {

// The WM_CHAR of a key press, for printable keys and the few control characters keys type.
std::optional<char> CharacterFor(UINT virtual_key, bool shift, bool caps_lock);

}  // namespace quorvale::win32
