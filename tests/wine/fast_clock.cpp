// The test-only variant's clock: timeGetTime running ten times as fast as the real one, so that a
// whole period of 96 steps takes half a minute. The program calls timeGetTime through the import
// table's pointer, so defining that pointer here replaces the system's clock without touching the
// program; this variant links no winmm at all.
#include <windows.h>

namespace {

constexpr LONGLONG kSpeed = 10;

DWORD WINAPI FastTimeGetTime() {
  static LARGE_INTEGER start = [] {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now;
  }();
  LARGE_INTEGER now;
  LARGE_INTEGER frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  const LONGLONG elapsed_ms = (now.QuadPart - start.QuadPart) * 1000 / frequency.QuadPart;
  return static_cast<DWORD>(elapsed_ms * kSpeed + 1);
}

}  // namespace

extern "C" {
DWORD(WINAPI* __imp_timeGetTime)() = FastTimeGetTime;
}
