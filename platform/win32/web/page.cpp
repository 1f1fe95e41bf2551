/*
 * Carries the backend's calls from C++ into the page's script. The bodies that use hooks look them
 * up afresh on each call, so the page may install them after the module starts. Only
 * WaitForAnimationFrame suspends its C++ caller; the others run straight through and return.
 */
#include "platform/win32/web/page.h"

#include <emscripten.h>

namespace quorvale::win32::page {
namespace {

// The page's script keeps its hooks in Module.quorvalePage; under a bare runtime (no page) the
// calls do nothing, and animation frames are timer ticks.
// clang-format off
EM_ASYNC_JS(void, WaitForFrame, (), {
  await new Promise((resolve) => {
    if (typeof requestAnimationFrame === "function") {
      // The hook is called before resolve, so the page gets its turn in this frame ahead of the
      // waiting C++ caller.
      requestAnimationFrame(() => {
        const hooks = Module["quorvalePage"];
        if (hooks) hooks.animationFrame();
        resolve();
      });
    } else {
      // A tick every 16 ms gives at most about 62 frames a second.
      setTimeout(resolve, 16);
    }
  });
});

EM_JS(void, SetUpPageCanvas, (const char* caption, int width, int height), {
  const hooks = Module["quorvalePage"];
  if (hooks) hooks.setUpCanvas(UTF8ToString(caption), width, height);
});

EM_JS(void, ShowPageCanvas, (int shown), {
  const hooks = Module["quorvalePage"];
  if (hooks) hooks.showCanvas(shown !== 0);
});

// The address in pixels is a byte offset into HEAPU8, while pitch counts pixels: with pitch 700,
// row 2 starts 2 * 700 * 4 = 5600 bytes on.
EM_JS(void, PutPageFrame, (const std::uint32_t* pixels, int width, int height, int pitch), {
  const hooks = Module["quorvalePage"];
  if (hooks) hooks.putFrame(HEAPU8, pixels, width, height, pitch);
});

EM_JS(void, FillPageBlack, (), {
  const hooks = Module["quorvalePage"];
  if (hooks) hooks.fillBlack();
});

// Without hooks the answer is 0, no request; any truthy hook result becomes 1.
EM_JS(int, TakePageCloseRequest, (), {
  const hooks = Module["quorvalePage"];
  return hooks && hooks.takeCloseRequest() ? 1 : 0;
});

EM_JS(void, ShowPageMessageBox, (const char* caption, const char* text, unsigned type), {
  const hooks = Module["quorvalePage"];
  if (hooks) hooks.showMessageBox(UTF8ToString(caption), UTF8ToString(text), type);
});

EM_JS(double, PageNow, (), {
  return performance.now();
});
// clang-format on

}  // namespace

void WaitForAnimationFrame() { WaitForFrame(); }
void SetUpCanvas(const char* caption, int width, int height) {
  SetUpPageCanvas(caption, width, height);
}
void ShowCanvas(bool shown) { ShowPageCanvas(shown ? 1 : 0); }
void PutFrame(const std::uint32_t* pixels, int width, int height, int pitch) {
  PutPageFrame(pixels, width, height, pitch);
}
void FillBlack() { FillPageBlack(); }
bool TakeCloseRequest() { return TakePageCloseRequest() != 0; }
void ShowMessageBox(const char* caption, const char* text, unsigned type) {
  ShowPageMessageBox(caption, text, type);
}
// In milliseconds, on a clock that does not follow the time of day, so readings serve to measure
// intervals.
double Now() { return PageNow(); }

}  // namespace quorvale::win32::page
