// The window procedure of the main window; a close request sets the quit flag (gfx/globals.h).
#pragma once

#include <windows.h>

LRESULT CALLBACK MainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
