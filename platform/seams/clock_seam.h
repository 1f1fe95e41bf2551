// Test seam: replaces the clock behind timeGetTime. The program never includes this.
#pragma once

#include <windows.h>

#include <functional>

namespace quorvale::seams {

// Every timeGetTime call returns clock(); an empty function restores the real clock.
void SetClock(std::function<DWORD()> clock);

}  // namespace quorvale::seams
