/*
 * Maps SDL key codes to virtual-key codes by arithmetic where both sides run in sequence, and by a
 * table search for the rest. A result of 0 means unmapped, and QueueKey drops such keys.
 */
#include "platform/win32/x11/sdl_keys.h"

#include <array>
#include <utility>

#include "platform/win32/virtual_keys.h"

namespace quorvale::win32 {
namespace {

// Keys whose code is not a letter, a digit or a function key.
constexpr std::array<std::pair<SDL_Keycode, UINT>, 24> kNamedKeys = {{
    {SDLK_BACKSPACE, kVkBack}, {SDLK_TAB, kVkTab},      {SDLK_RETURN, kVkReturn},
    {SDLK_ESCAPE, kVkEscape},  {SDLK_SPACE, kVkSpace},  {SDLK_PAGEUP, 0x21},
    {SDLK_PAGEDOWN, 0x22},     {SDLK_END, 0x23},        {SDLK_HOME, 0x24},
    {SDLK_LEFT, 0x25},         {SDLK_UP, 0x26},         {SDLK_RIGHT, 0x27},
    {SDLK_DOWN, 0x28},         {SDLK_INSERT, 0x2D},     {SDLK_DELETE, 0x2E},
    {SDLK_LSHIFT, kVkShift},   {SDLK_RSHIFT, kVkShift}, {SDLK_LCTRL, kVkControl},
    {SDLK_RCTRL, kVkControl},  {SDLK_LALT, VK_MENU},    {SDLK_RALT, VK_MENU},
    {SDLK_PAUSE, 0x13},        {SDLK_CAPSLOCK, 0x14},   {SDLK_PRINTSCREEN, 0x2C},
}};

UINT NamedKey(SDL_Keycode key) {
  for (const auto& [sdl_key, virtual_key] : kNamedKeys) {
    if (sdl_key == key) return virtual_key;
  }
  return 0;
}

}  // namespace

UINT VirtualKeyFor(SDL_Keycode key) {
  // SDL's letter codes are lower-case ASCII and virtual keys are upper-case: SDLK_c is 2 past
  // SDLK_a, which gives 'C', 0x43.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<UINT>('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<UINT>('0' + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12) return kVkF1 + static_cast<UINT>(key - SDLK_F1);
  return NamedKey(key);
}

bool IsSystemKey(UINT virtual_key, Uint16 modifiers) {
  // Alt is tested as a key too, because the modifier bit can already be clear in the event of its
  // own release.
  return (modifiers & KMOD_ALT) != 0 || virtual_key == VK_MENU || virtual_key == kVkF10;
}

}  // namespace quorvale::win32
