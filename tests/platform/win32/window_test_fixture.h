// Shared by the window layer's tests: a clean layer for each test, a window procedure that
// records what reaches it, and windows made in one call.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

namespace quorvale::win32_test {

struct Received {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// What the recording procedure saw, in order, and whether it passes messages on to
// DefWindowProcA (otherwise it answers kHandled, as a procedure that handles them would).
struct Recording {
  std::vector<Received> messages;
  bool forward_to_default = true;

  std::vector<UINT> Kinds() const;
};
Recording& Recorded();
constexpr LRESULT kHandled = 7;
LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

class WindowLayerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Registers class_name with the recording procedure and a black background.
  static void RegisterTestClass(const char* class_name = "TestClass");
  // A window of the test class with the given outer size and style.
  static HWND MakeWindow(int width = 200, int height = 100,
                         DWORD style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
  static SDL_Window* SdlWindowOf(HWND window);
  // Takes every waiting message and dispatches it, as the program's loop does.
  static void DispatchAll();
};

}  // namespace quorvale::win32_test
