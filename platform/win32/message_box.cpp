// MessageBoxA and MessageBoxW: one line on stderr always, and a real box only where a person can
// click it, so that a run without a display never waits for a click nobody can give. On X11 the
// box is our own, in this process (message_box_x11.h); SDL's serves the other drivers.
#include <SDL.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/kernel32/text.h"
#include "platform/seams/window_seam.h"
#include "platform/win32/layer_state.h"
#include "platform/win32/message_box.h"
#include "platform/win32/message_box_x11.h"
#include "platform/win32/x11_connection.h"

namespace quorvale::win32 {

using kernel32::Cp932ToUtf8;
using kernel32::Utf16ToUtf8;

namespace {

constexpr UINT kIconMask = 0x000000F0;
constexpr UINT kIconWarning = 0x00000030;
constexpr char kDefaultCaption[] = "Error";  // what the platform shows for a null caption

std::optional<seams::MessageBoxRecord>& LastBox() {
  static std::optional<seams::MessageBoxRecord> last;
  return last;
}

Uint32 SdlFlagsFor(UINT type) {
  switch (type & kIconMask) {
    case MB_ICONERROR:
      return SDL_MESSAGEBOX_ERROR;
    case kIconWarning:
      return SDL_MESSAGEBOX_WARNING;
    default:
      return SDL_MESSAGEBOX_INFORMATION;
  }
}

// The stderr copy stays on one line whatever breaks the text holds.
std::string OneLine(std::string text) {
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  return text;
}

SDL_Window* OwnerOf(HWND hwnd) {
  const Window* owner = Layer().windows.Find(hwnd);
  return owner == nullptr ? nullptr : owner->Sdl();
}

bool OnX11() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && SDL_strcmp(driver, "x11") == 0;
}

void ShowRealBox(HWND owner, const std::string& text, const std::string& caption, UINT type) {
  SDL_Window* owner_window = OwnerOf(owner);
  if (OnX11()) {
    const unsigned long owner_x11 = owner_window == nullptr ? 0 : X11WindowOf(owner_window);
    ShowX11MessageBox(caption, text, owner_x11);
    return;
  }
  SDL_ShowSimpleMessageBox(SdlFlagsFor(type), caption.c_str(), text.c_str(), owner_window);
}

int ShowBox(HWND owner, const std::string& text, const std::string& caption, UINT type) {
  std::fprintf(stderr, "%s: %s\n", OneLine(caption).c_str(), OneLine(text).c_str());
  std::fflush(stderr);
  LastBox() = quorvale::seams::MessageBoxRecord{text, caption, type};
  if (Layer().video.ShowsWindows()) ShowRealBox(owner, text, caption, type);
  return IDOK;
}

}  // namespace

void ForgetLastMessageBox() { LastBox().reset(); }

}  // namespace quorvale::win32

namespace quorvale::seams {
std::optional<MessageBoxRecord> LastMessageBox() { return win32::LastBox(); }
}  // namespace quorvale::seams

int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
  using namespace quorvale::win32;
  return ShowBox(hWnd, Cp932ToUtf8(lpText),
                 lpCaption == nullptr ? kDefaultCaption : Cp932ToUtf8(lpCaption), uType);
}

int WINAPI MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType) {
  using namespace quorvale::win32;
  return ShowBox(hWnd, Utf16ToUtf8(lpText),
                 lpCaption == nullptr ? kDefaultCaption : Utf16ToUtf8(lpCaption), uType);
}
