#include "tools/conformance/system_notes.h"

namespace quorvale::conformance {

// The stand-in draws the same pictures offscreen: its device needs a window, not a screen.
const char* DisplayHelp() {
  return "The stand-in's device needs a window: without a display (no DISPLAY, over ssh, in CI),\n"
         "run it with SDL's offscreen driver, which draws the same and shows nothing:\n"
         "  SDL_VIDEODRIVER=offscreen quorvale-conformance FOLDER\n";
}

const char* NoWindowAdvice() {
  return "; without a display, run it as SDL_VIDEODRIVER=offscreen quorvale-conformance FOLDER";
}

}  // namespace quorvale::conformance
