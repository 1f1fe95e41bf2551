// The page's entry: WinMain, as the platform's start-up code calls it. Its loop waits for the
// browser's animation frames, so WinMain returns long after the page first called main, and the
// runtime cannot tell that on its own: the page is told how the program ended. Nothing of the
// instance is used after that; the page makes a new one to start again.
#include <emscripten.h>
#include <windows.h>

namespace {

// clang-format off
EM_JS(void, TellThePageItEnded, (int code), {
  const hooks = Module["quorvalePage"];
  if (hooks) hooks.ended(code);
});
// clang-format on

}  // namespace

int main() {
  char noCommandLine[] = "";
  const int code = WinMain(GetModuleHandleA(NULL), NULL, noCommandLine, SW_SHOW);
  TellThePageItEnded(code);
  return code;
}
