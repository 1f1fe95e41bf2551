#include <SDL.h>
#include <windows.h>

// SDL_Delay needs no SDL start-up and sleeps the whole time even when a signal wakes it.
void WINAPI Sleep(DWORD dwMilliseconds) { SDL_Delay(dwMilliseconds); }
