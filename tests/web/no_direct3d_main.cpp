// A test-only page program: the real one on a system whose Direct3DCreate8 fails, so that the
// page's test sees the program's Direct3D message box in the page.
#include <emscripten.h>
#include <windows.h>

#include "platform/seams/adapter_seam.h"

namespace {

// clang-format off
EM_JS(void, TellThePageItEnded, (int code), {
  const hooks = Module["quorvalePage"];
  if (hooks) hooks.ended(code);
});
// clang-format on

}  // namespace

int main() {
  quorvale::seams::AdapterProfile profile;
  profile.create_fails = true;
  quorvale::seams::SetAdapterProfile(profile);
  char noCommandLine[] = "";
  const int code = WinMain(GetModuleHandleA(NULL), NULL, noCommandLine, SW_SHOW);
  TellThePageItEnded(code);
  return code;
}
