/*
 * Gathers the messages of the test windows in one recording shared by the whole process, which the
 * tests read back. The layer and the recording both start afresh before each test, so nothing
 * carries over from the last one. A test registers its class first and makes windows after, since
 * a window is created by its class's name; messages still queued reach the recording once the test
 * drains the queue.
 */
#include "tests/platform/win32/window_test_fixture.h"

#include "platform/seams/window_seam.h"
#include "platform/win32/layer_state.h"
#include "platform/win32/x11/sdl_window.h"

namespace quorvale::win32_test {

std::vector<UINT> Recording::Kinds() const {
  std::vector<UINT> kinds;
  for (const Received& received : messages) kinds.push_back(received.message);
  return kinds;
}

Recording& Recorded() {
  static Recording recording;
  return recording;
}

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Recorded().messages.push_back(Received{hwnd, message, wParam, lParam});
  // Recorded before this choice, so a test sees the message whether it is answered here or passed
  // on.
  if (!Recorded().forward_to_default) return kHandled;
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

void WindowLayerTest::SetUp() {
  seams::ResetWindowLayer();
  Recorded() = Recording{};
}

void WindowLayerTest::TearDown() { seams::ResetWindowLayer(); }

void WindowLayerTest::RegisterTestClass(const char* class_name) {
  WNDCLASSA record{};
  record.lpfnWndProc = RecordingProc;
  record.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  record.lpszClassName = class_name;
  ASSERT_NE(RegisterClassA(&record), 0);
}

HWND WindowLayerTest::MakeWindow(int width, int height, DWORD style) {
  return CreateWindowExA(0, "TestClass", "test window", style, CW_USEDEFAULT, CW_USEDEFAULT, width,
                         height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

SDL_Window* WindowLayerTest::SdlWindowOf(HWND window) {
  win32::Window* found = win32::Layer().windows.Find(window);
  return found == nullptr ? nullptr : static_cast<win32::SdlNativeWindow&>(found->Native()).Sdl();
}

void WindowLayerTest::DispatchAll() {
  MSG msg;
  // PeekMessageA returns at once on an empty queue, which ends the loop; a message posted by a
  // handler meanwhile is still taken in the same call.
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

}  // namespace quorvale::win32_test
