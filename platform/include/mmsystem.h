// The multimedia timer: the millisecond clock of the map's schedule.
#pragma once

#include <windows.h>

// Milliseconds since an arbitrary start, as an unsigned 32-bit count that wraps.
DWORD WINAPI timeGetTime();
