// The characters TranslateMessage makes of virtual keys; each backend maps its own keys to
// virtual-key codes.
#pragma once

#include <windows.h>

#include <optional>

namespace quorvale::win32 {

// The virtual-key codes the layer names; every other key passes through as a number.
constexpr UINT kVkBack = 0x08;
constexpr UINT kVkTab = 0x09;
constexpr UINT kVkReturn = 0x0D;
constexpr UINT kVkShift = 0x10;
constexpr UINT kVkControl = 0x11;
constexpr UINT kVkEscape = 0x1B;
constexpr UINT kVkSpace = 0x20;
constexpr UINT kVkF1 = 0x70;
constexpr UINT kVkF10 = 0x79;

// The WM_CHAR of a key press, for printable keys and the few control characters keys type.
std::optional<char> CharacterFor(UINT virtual_key, bool shift, bool caps_lock);

}  // namespace quorvale::win32
