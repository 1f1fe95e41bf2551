#include <emscripten.h>
#include <windows.h>

// A page has one thread, and blocking it would stop the page: the wait hands the browser its turn
// and the program goes on where it was (the loop's path is built to be resumed).
void WINAPI Sleep(DWORD dwMilliseconds) { emscripten_sleep(dwMilliseconds); }
