#include "platform/win32/virtual_keys.h"

namespace quorvale::win32 {
std::optional<char> CharacterFor(UINT virtual_key, bool shift, bool caps_lock) {
  if (virtual_key >= 'A' && virtual_key <= 'Z') {
    // Shift and Caps Lock together cancel out: 0x42 then becomes 0x62, a lower-case b.
    const UINT letter = shift != caps_lock ? virtual_key : virtual_key - 'A' + 'a';
    return static_cast<char>(letter);
  }
  // Shifted digits type symbols that depend on the keyboard layout; those are left out.
  if (virtual_key >= '0' && virtual_key <= '9' && !shift) return static_cast<char>(virtual_key);
  // These codes equal their ASCII values, so the cast fits them; Delete, 0x2E, would turn into a
  // full stop.
  switch (virtual_key) {
    case kVkSpace:
    case kVkBack:
    case kVkTab:
    case kVkReturn:
    case kVkEscape:
      return static_cast<char>(virtual_key);
    default:
      return std::nullopt;
  }
}

}  // namespace quorvale::win32
