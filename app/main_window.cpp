#include "app/main_window.h"

#include "gfx/globals.h"

// The close request ends the main loop; the window is not destroyed here but goes with the process.
// Everything else, input included, gets only the default handling.
LRESULT CALLBACK MainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    g_bQuit = 1;
    return 1;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}
