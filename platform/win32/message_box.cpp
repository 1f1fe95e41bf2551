// MessageBoxA and MessageBoxW: one line on stderr always, and a real box only where a person can
// click it, so that a run without a display never waits for a click nobody can give.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/kernel32/text.h"
#include "platform/seams/window_seam.h"
#include "platform/win32/backend.h"
#include "platform/win32/layer_state.h"
#include "platform/win32/message_box.h"

namespace quorvale::win32 {

using kernel32::Cp932ToUtf8;
using kernel32::Utf16ToUtf8;

namespace {

constexpr char kDefaultCaption[] = "Error";  // what the platform shows for a null caption

std::optional<seams::MessageBoxRecord>& LastBox() {
  static std::optional<seams::MessageBoxRecord> last;
  return last;
}

// The stderr copy stays on one line whatever breaks the text holds.
std::string OneLine(std::string text) {
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  return text;
}

const NativeWindow* OwnerOf(HWND hwnd) {
  const Window* owner = Layer().windows.Find(hwnd);
  return owner == nullptr ? nullptr : &owner->Native();
}

int ShowBox(HWND owner, const std::string& text, const std::string& caption, UINT type) {
  std::fprintf(stderr, "%s: %s\n", OneLine(caption).c_str(), OneLine(text).c_str());
  std::fflush(stderr);
  LastBox() = quorvale::seams::MessageBoxRecord{text, caption, type};
  if (backend::ShowsWindows()) backend::ShowMessageBox(OwnerOf(owner), text, caption, type);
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
